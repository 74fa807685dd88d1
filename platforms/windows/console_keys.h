// Keys from the Windows console's input events: each event as the console's input event, its
// character converted to code page 852. The waiting events are looked at in batches and removed
// from the console only as they are taken, so that what comes after the last key stays for the
// shell. Waits block on the input handle. An input buffer that cannot be waited on or read has
// ended: from then on every wait gets the end-of-input key at once, as at the end of a byte
// stream.
#pragma once

#include <windows.h>

#include "device.h"

namespace Platforms {

class ConsoleKeys final : public Console::KeySource {
 public:
  explicit ConsoleKeys(HANDLE input) : input_(input) {}
  bool read_event(Console::InputEvent& e) override;
  void wait() override;

  // One console input record as the console's input event.
  static Console::InputEvent event_of(const INPUT_RECORD& r);

 private:
  // Removes the events handed out so far from the console; false when it cannot.
  bool remove_taken();

  HANDLE input_;
  bool ended_ = false;
  // The events the console had waiting at the last look; handed_ of them handed out, removed_
  // of those removed from the console.
  INPUT_RECORD batch_[256];
  DWORD batch_len_ = 0, handed_ = 0, removed_ = 0;
};

}  // namespace Platforms
