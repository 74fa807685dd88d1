// Keys from standard input read as a byte stream (a terminal, a pipe or a file): the reading, the
// lone-Esc time-out and the end of the input around ByteKeys.
#pragma once

#include "bytekeys.h"
#include "platform.h"

namespace Platforms {

class StdinKeys final : public Console::KeySource {
 public:
  explicit StdinKeys(const KeyDecoder::Config& config) : keys_(config) {}

  bool read_event(Console::InputEvent& e) override;
  // Returns when read_event may have something new, or a signal came meanwhile.
  void wait() override;

 private:
  void take_ready_bytes();

  ByteKeys::Queue keys_;
};

}  // namespace Platforms
