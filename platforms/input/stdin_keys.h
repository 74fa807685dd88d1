// Keys from standard input read as a byte stream (a terminal, a pipe or a file): the reading, the
// lone-Esc time-out and the end of the input around ByteKeys.
#pragma once

#include "bytekeys.h"
#include "device.h"
#include "os.h"

namespace Platforms {

// Where the bytes come from and how long they are waited for: standard input and the system's
// clock in the program; a test gives bytes that arrive on a clock of its own, so that what a
// pause decides is tested without one.
struct StdinInput {
  Os::Wait (*wait)(int timeout_ms) = Os::wait_stdin;
  long (*read)(uint8_t* buf, size_t n) = Os::read_stdin;
};

class StdinKeys final : public Console::KeySource {
 public:
  // Asked of each key's character that came from the terminal's bytes: true when it stands for a
  // signal that the terminal did not raise, and has raised it; the key is then no key.
  // `from_protocol`: the key came encoded by a keyboard protocol.
  using SignalKey = bool (*)(uint8_t ch, bool from_protocol);
  // Told once when standard input ends, before the end-of-input key is given.
  using Ended = void (*)();

  using Input = StdinInput;

  // An Esc followed by nothing within this time is the Esc key, not the start of a sequence; the
  // same pause ends a sequence broken off.
  static constexpr int kLoneEscMs = 50;

  explicit StdinKeys(const KeyDecoder::Config& config, SignalKey signal_key = nullptr,
                     Ended ended = nullptr, Input input = {})
      : keys_(config), signal_key_(signal_key), ended_(ended), input_(input) {}

  bool read_event(Console::InputEvent& e) override;
  // Returns when read_event may have something new, or a signal came meanwhile.
  void wait() override;

 private:
  void take_ready_bytes();
  void end();

  ByteKeys::Queue keys_;
  SignalKey signal_key_;
  Ended ended_;
  Input input_;
};

}  // namespace Platforms
