#include "bytekeys.h"

#include <cstring>

#include "keycodes.h"

namespace ByteKeys {

Console::InputEvent end_of_input_key() {
  Console::InputEvent e;
  e.ch = 26;
  e.vk = 'Z';
  e.scan = KeyCodes::kScanZ;
  e.mods = Console::kCtrl;
  return e;
}

void Queue::drop(size_t n) {
  std::memmove(pending_, pending_ + n, len_ - n);
  len_ -= n;
}

bool Queue::next(Console::InputEvent& e) {
  using KeyDecoder::Overlong;
  for (;;) {
    if (skipping_ != Overlong::None) {
      const KeyDecoder::Skip s = KeyDecoder::skip_rest(skipping_, pending_, len_);
      drop(s.consumed);
      // A sequence broken off for longer than the time-out is over as well.
      if (s.done || ended_ || timed_out_) {
        skipping_ = Overlong::None;
        timed_out_ = timed_out_ && len_ > 0;
      }
      if (skipping_ != Overlong::None) return false;
    }
    if (len_ == 0) {
      if (!ended_) return false;
      e = end_of_input_key();
      origin_ = Origin::End;
      return true;
    }
    const KeyDecoder::Result r = KeyDecoder::decode(pending_, len_, ended_ || timed_out_, config_);
    if (r.consumed == 0) return false;  // the start of a sequence: more bytes, or the time-out
    drop(r.consumed);
    timed_out_ = false;
    skipping_ = r.overlong;
    if (r.has_event) {
      e = r.event;
      origin_ = r.protocol ? Origin::Protocol : Origin::Bytes;
      return true;
    }
  }
}

}  // namespace ByteKeys
