// Keys from the Windows console's input events (ReadConsoleInputW): each event as the console's
// input event, its character converted to code page 852. Waits block on the input handle. An
// input buffer that cannot be waited on or read has ended: from then on every wait gets the
// end-of-input key at once, as at the end of a byte stream.
#pragma once

#include <windows.h>

#include "platform.h"

namespace Platforms {

class ConsoleKeys final : public Console::KeySource {
 public:
  explicit ConsoleKeys(HANDLE input) : input_(input) {}
  bool read_event(Console::InputEvent& e) override;
  void wait() override;

  // One console input record as the console's input event.
  static Console::InputEvent event_of(const INPUT_RECORD& r);

 private:
  HANDLE input_;
  bool ended_ = false;
};

}  // namespace Platforms
