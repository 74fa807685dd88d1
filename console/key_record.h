// A key event as the Windows console reports it: its virtual-key code, scan code, character
// (UTF-16), press or release, control-key state and repeat count. The console's input event is
// made from it in one place, for the Windows console's own events and for the same records that
// a terminal in win32-input-mode sends as escape sequences.
#pragma once

#include <cstdint>

#include "device.h"

namespace KeyRecord {

// The control-key state's bits, as Windows numbers them.
enum State : uint32_t {
  kRightAltPressed = 0x0001,
  kLeftAltPressed = 0x0002,
  kRightCtrlPressed = 0x0004,
  kLeftCtrlPressed = 0x0008,
  kShiftPressed = 0x0010,
  kNumLockOn = 0x0020,
  kScrollLockOn = 0x0040,
  kCapsLockOn = 0x0080,
  kEnhancedKey = 0x0100,
};

struct Record {
  uint16_t vk = 0;
  uint16_t scan = 0;
  char16_t unit = 0;  // the character, one UTF-16 unit; 0 for a key without one
  bool down = false;
  uint32_t state = 0;
  uint16_t repeat = 1;
};

// The console's input event for the record: which of them count (a release, a modifier alone)
// is the console's to decide, as for every event.
Console::InputEvent event_of(const Record& r);

}  // namespace KeyRecord
