// Fuzzes the key input as the terminal drives it: any bytes, delivered in any split across reads,
// with time-outs in between. Every byte is consumed, a full buffer always gives way, no read
// waits forever, and no more keys come out than bytes went in.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "bytekeys.h"
#include "charset.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // The first two bytes choose the reads' sizes, the time-outs and the charset; the rest is
  // input.
  const uint8_t split = data[0];
  const uint8_t timeouts = data[1];
  data += 2;
  size -= 2;
  static bool ready = false;
  if (!ready) {
    Charset::init_for("UTF-8");
    ready = true;
  }
  ByteKeys::Queue keys(KeyDecoder::Config{(split & 0x80) == 0, Charset::to_cp852});

  size_t fed = 0;
  size_t events = 0;
  size_t round = 0;
  Console::InputEvent e;
  auto take_all = [&] {
    while (keys.next(e)) {
      if (e.kind == Console::InputEvent::Kind::Key) ++events;
      require(events <= fed);
    }
  };

  while (fed < size) {
    size_t chunk = static_cast<size_t>((split & 0x0F) + 1) + (round % 3);
    if (chunk > size - fed) chunk = size - fed;
    if (chunk > keys.room()) chunk = keys.room();
    require(chunk > 0);  // a full buffer always holds something decodable
    std::memcpy(keys.space(), data + fed, chunk);
    keys.added(chunk);
    fed += chunk;
    take_all();
    if ((timeouts >> (round % 8)) & 1) {  // no byte came within the time-out
      keys.time_out();
      take_all();
    }
    ++round;
    require(round <= size + 1);
  }
  keys.end();
  while (keys.pending_bytes() > 0) {
    require(keys.next(e));
    if (e.kind == Console::InputEvent::Kind::Key) ++events;
  }
  require(events <= size);
  return 0;
}
