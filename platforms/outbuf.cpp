#include "outbuf.h"

#include <cstring>

#include "charset.h"
#include "os.h"
#include "system.h"

namespace Platforms {

bool StdoutSink::write(const char* bytes, size_t n) {
  return Os::write_stdout(bytes, n);
}

void OutBuffer::put(std::string_view s) {
  if (len_ + s.size() > kSize) emit();
  if (s.size() > kSize) return;
  std::memcpy(buf_ + len_, s.data(), s.size());
  len_ += s.size();
}

void OutBuffer::append(std::string_view s) {
  put(s);
  if (write_through_) emit();
}

void OutBuffer::append_cp852(const char* chars, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) put(Charset::from_cp852(static_cast<uint8_t>(chars[i])));
  if (write_through_) emit();
}

void OutBuffer::emit() {
  const size_t n = len_;
  len_ = 0;
  if (n == 0 || failed_) return;
  if (!sink_.write(buf_, n)) {
    // The device refuses the output: it is never retried. The program ends through the error
    // stop, whose report to the same output is lost; the exit status and standard error tell.
    failed_ = true;
    Runtime::output_refused(__builtin_return_address(0));
  }
}

}  // namespace Platforms
