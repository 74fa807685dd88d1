// Keys from a byte stream: the bytes read from standard input when it is a terminal, a pipe or a
// file, decoded into console input events. Owns the bytes not yet decoded, the rest of a long
// sequence, the lone-Esc time-out and the end of the input; the reading is the caller's.
#pragma once

#include <cstddef>
#include <cstdint>

#include "device.h"
#include "keydecoder.h"

namespace ByteKeys {

// At the end of the input every key wait gets this key at once: Ctrl+Z, the old end-of-input
// character.
Console::InputEvent end_of_input_key();

class Queue {
 public:
  explicit Queue(const KeyDecoder::Config& config) : config_(config) {}

  // Where the caller reads new bytes to, and how many fit; then `added` with the count read.
  uint8_t* space() { return pending_ + len_; }
  size_t room() const { return ended_ ? 0 : sizeof pending_ - len_; }
  void added(size_t n) { len_ += n; }

  // No more bytes will come: what is pending is decoded as it stands, and from then on every
  // call of next() gives the end-of-input key.
  void end() { ended_ = true; }
  bool ended() const { return ended_; }
  // No byte came within the lone-Esc time-out: the pending bytes are decoded as they stand.
  void time_out() { timed_out_ = true; }
  // Part of a key sequence is here and waits for the rest (or for the time-out).
  bool partial() const { return len_ > 0 || skipping_ != KeyDecoder::Overlong::None; }
  size_t pending_bytes() const { return len_; }

  // The next input event; false when the bytes so far give none yet.
  bool next(Console::InputEvent& e);

  // Where the event that next() gave last came from.
  enum class Origin : uint8_t {
    Bytes,     // the terminal's bytes for a key, as a terminal sends them without a protocol
    Protocol,  // a keyboard protocol's sequence (see KeyDecoder::Result::protocol)
    End,       // the end of the input
  };
  Origin last_origin() const { return origin_; }

 private:
  void drop(size_t n);

  KeyDecoder::Config config_;
  uint8_t pending_[64];
  size_t len_ = 0;
  KeyDecoder::Overlong skipping_ =
      KeyDecoder::Overlong::None;  // inside the rest of a long sequence
  bool ended_ = false;
  bool timed_out_ = false;
  Origin origin_ = Origin::Bytes;
};

}  // namespace ByteKeys
