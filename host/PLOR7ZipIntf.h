// Host LZMA service over liblzma. Accepts the xz container and the legacy
// .lzma container.
#pragma once
#include <cstdint>

class PLOR7ZiplibIntf {
public:
  // Largest output the service produces (1 GiB).
  static constexpr uint64_t kMaxOutput = uint64_t(1) << 30;
  using Allocator = void* (*)(uint64_t);

  // Decodes in[0..inLength) into a new buffer. mode must be 1: the service
  // allocates the output with alloc (malloc when null; alloc may throw) and the
  // caller releases it with the matching free. Returns 0 on success with *out and *outLength
  // set; any other value (corrupt, truncated or unknown stream, an output above
  // maxOutput, bad arguments) leaves *out null and *outLength 0. Whatever
  // follows the first complete stream is ignored.
  static int UncompressUsing7ZToBuffer(const unsigned char* in, unsigned long inLength, int mode,
                                       unsigned char** out, unsigned long* outLength,
                                       uint64_t maxOutput = kMaxOutput, Allocator alloc = nullptr);
};
