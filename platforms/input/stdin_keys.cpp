/*
 * Feeds standard input's bytes into a ByteKeys queue and hands out its events, dropping key
 * presses that signal_key raised as signals. read_event takes only bytes already waiting; wait
 * blocks, with the lone-Esc time-out only while a sequence is partial.
 */
#include "stdin_keys.h"

namespace Platforms {

void StdinKeys::end() {
  // Repeated calls do nothing once the queue has ended, so ended_ runs once.
  if (keys_.ended()) return;
  if (ended_ != nullptr) ended_();
  keys_.end();
}

void StdinKeys::take_ready_bytes() {
  if (keys_.room() == 0) return;
  const Os::Wait w = input_.wait(0);
  if (w == Os::Wait::Ended) {
    end();
  } else if (w == Os::Wait::Ready) {
    const long n = input_.read(keys_.space(), keys_.room());
    if (n > 0) {
      keys_.added(static_cast<size_t>(n));
    } else if (n == 0) {
      // A read of zero bytes counts as the input's end.
      end();
    }
  }
}

bool StdinKeys::read_event(Console::InputEvent& e) {
  take_ready_bytes();
  using Origin = ByteKeys::Queue::Origin;
  while (keys_.next(e)) {
    const bool key = e.kind == Console::InputEvent::Kind::Key && e.down;
    const Origin origin = keys_.last_origin();
    if (signal_key_ == nullptr || !key || origin == Origin::End ||
        !signal_key_(e.ch, origin == Origin::Protocol)) {
      return true;
    }
  }
  return false;
}

void StdinKeys::wait() {
  if (keys_.ended()) return;
  if (keys_.partial()) {
    // No byte came within the pause, so the queue decodes its partial sequence as it stands.
    if (input_.wait(kLoneEscMs) == Os::Wait::TimedOut) keys_.time_out();
    return;
  }
  if (input_.wait(-1) == Os::Wait::Ended) end();
}

}  // namespace Platforms
