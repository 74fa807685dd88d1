#include "outbuf.h"

#include <cstring>

#include "os.h"
#include "system.h"

namespace Platforms {

void OutBuffer::append(std::string_view s) {
  if (len_ + s.size() > kSize) emit();
  if (s.size() > kSize) return;
  std::memcpy(buf_ + len_, s.data(), s.size());
  len_ += s.size();
}

void OutBuffer::emit() {
  const size_t n = len_;
  len_ = 0;
  if (n == 0 || failed_) return;
  if (!Os::write_stdout(buf_, n)) {
    // The device refuses the output: it is never retried. The program ends through the error
    // stop, whose report to the same output is lost; the exit status still tells.
    failed_ = true;
    Runtime::error_stop(Runtime::kDiskWriteError, __builtin_return_address(0));
  }
}

}  // namespace Platforms
