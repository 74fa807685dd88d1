// Output gathered between two key waits and handed to standard output in one write: a step of
// the deal is one system call. A refused write ends the program through the error stop (101).
#pragma once

#include <cstddef>
#include <string_view>

namespace Platforms {

class OutBuffer {
 public:
  void append(std::string_view s);
  // Everything gathered to standard output.
  void emit();
  // Forgets what was gathered and not yet handed over.
  void discard() { len_ = 0; }

 private:
  static constexpr size_t kSize = 16384;
  char buf_[kSize];
  size_t len_ = 0;
  bool failed_ = false;
};

}  // namespace Platforms
