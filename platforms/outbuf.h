// A device's output: gathered between two key waits and handed to its byte sink in one write, so
// that a step of the deal is one system call; the program's code page 852 converted on the way
// in. A refused write ends the program through the error stop (101).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Platforms {

// Where a device's bytes go.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // All `n` bytes to the device; false when it refuses them.
  virtual bool write(const char* bytes, size_t n) = 0;
};

// The process's standard output.
class StdoutSink final : public ByteSink {
 public:
  bool write(const char* bytes, size_t n) override;
};

class OutBuffer {
 public:
  explicit OutBuffer(ByteSink& sink) : sink_(sink) {}

  void append(std::string_view s);
  // Code page 852 characters, in the character set the sink's reader uses.
  void append_cp852(const char* chars, uint32_t n);
  // Everything gathered to the sink.
  void emit();
  // Forgets what was gathered and not yet handed over.
  void discard() { len_ = 0; }
  // The device has ended: from now on everything goes to the sink at once.
  void write_through() {
    write_through_ = true;
    emit();
  }

 private:
  void put(std::string_view s);

  static constexpr size_t kSize = 16384;
  ByteSink& sink_;
  char buf_[kSize];
  size_t len_ = 0;
  bool failed_ = false;
  bool write_through_ = false;
};

}  // namespace Platforms
