#include "PLOR7ZipIntf.h"

#include <lzma.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
constexpr int kOk = 0;
constexpr int kBadArgument = 1;
constexpr int kCorrupt = 2;
constexpr int kTooLarge = 3;
constexpr int kNoMemory = 4;

void* mallocAlloc(uint64_t n) { return std::malloc(n ? static_cast<size_t>(n) : 1); }
}  // namespace

int PLOR7ZiplibIntf::UncompressUsing7ZToBuffer(const unsigned char* in, unsigned long inLength, int mode,
                                               unsigned char** out, unsigned long* outLength,
                                               uint64_t maxOutput, Allocator alloc) {
  if (!out || !outLength) return kBadArgument;
  *out = nullptr;
  *outLength = 0;
  if (mode != 1 || !in || inLength == 0) return kBadArgument;
  if (maxOutput > kMaxOutput) maxOutput = kMaxOutput;
  if (!alloc) alloc = mallocAlloc;

  lzma_stream strm = LZMA_STREAM_INIT;
  // The decoder's own memory (dictionary) is bounded like the output.
  if (lzma_auto_decoder(&strm, kMaxOutput, 0) != LZMA_OK) return kNoMemory;

  // Decodes into a growing staging buffer, then hands out an exact-size copy
  // from the caller's allocator.
  std::vector<unsigned char> staged;
  size_t produced = 0;
  strm.next_in = in;
  strm.avail_in = inLength;
  int result = kCorrupt;
  for (;;) {
    if (produced == staged.size()) {
      if (staged.size() >= maxOutput) {
        // Full at the limit: the stream is too large unless it ends right here.
        unsigned char probe;
        strm.next_out = &probe;
        strm.avail_out = 1;
        lzma_ret r = lzma_code(&strm, LZMA_FINISH);
        result = (r == LZMA_STREAM_END && strm.avail_out == 1) ? kOk : (r == LZMA_OK || r == LZMA_STREAM_END ? kTooLarge : kCorrupt);
        break;
      }
      size_t grow = staged.empty() ? static_cast<size_t>(inLength) * 4 + 4096 : staged.size();
      size_t next = staged.size() + grow;
      if (next > maxOutput) next = static_cast<size_t>(maxOutput);
      try {
        staged.resize(next);
      } catch (...) {
        result = kNoMemory;
        break;
      }
    }
    strm.next_out = staged.data() + produced;
    strm.avail_out = staged.size() - produced;
    lzma_ret r = lzma_code(&strm, LZMA_FINISH);
    produced = staged.size() - strm.avail_out;
    if (r == LZMA_STREAM_END) {
      result = kOk;
      break;
    }
    if (r != LZMA_OK && r != LZMA_BUF_ERROR) break;  // corrupt, unsupported, memory limit
    // LZMA_BUF_ERROR with room left means the input ended inside the stream.
    if (r == LZMA_BUF_ERROR && strm.avail_out > 0) break;
    if (strm.avail_in == 0 && strm.avail_out > 0) break;
  }
  lzma_end(&strm);
  if (result != kOk) return result;

  unsigned char* buffer = nullptr;
  try {
    buffer = static_cast<unsigned char*>(alloc(produced));
  } catch (...) {
    buffer = nullptr;
  }
  if (!buffer) return kNoMemory;
  if (produced) std::memcpy(buffer, staged.data(), produced);
  *out = buffer;
  *outLength = static_cast<unsigned long>(produced);
  return kOk;
}
