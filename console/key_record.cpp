/*
 * Builds a console key event from a Windows-style key record, mapping the UTF-16 unit to code page
 * 852 and the control-key bits to the console's modifier bits.
 */
#include "key_record.h"

#include "cp852.h"

namespace KeyRecord {
namespace {

// The character in code page 852; "?" when the code page has none.
uint8_t cp852_of(char16_t c) {
  const int byte = Cp852::from_unicode(static_cast<char32_t>(c));
  // An unmapped character becomes '?', so the key still carries a character.
  return byte < 0 ? '?' : static_cast<uint8_t>(byte);
}

uint8_t modifiers_of(uint32_t state) {
  uint8_t m = 0;
  if (state & kShiftPressed) m |= Console::kShift;
  // Both Ctrl keys share one bit, but the Alt keys stay apart: the console treats left Alt as
  // making a special key.
  if (state & (kLeftCtrlPressed | kRightCtrlPressed)) m |= Console::kCtrl;
  if (state & kLeftAltPressed) m |= Console::kLeftAlt;
  if (state & kRightAltPressed) m |= Console::kRightAlt;
  return m;
}

}  // namespace

Console::InputEvent event_of(const Record& r) {
  Console::InputEvent e;
  e.kind = Console::InputEvent::Kind::Key;
  e.down = r.down;
  e.vk = r.vk;
  e.scan = static_cast<uint8_t>(r.scan);
  e.ch = cp852_of(r.unit);
  e.enhanced = (r.state & kEnhancedKey) != 0;
  e.mods = modifiers_of(r.state);
  e.repeat = r.repeat;
  return e;
}

}  // namespace KeyRecord
