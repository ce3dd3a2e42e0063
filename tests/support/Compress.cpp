/*
 * Produces zlib, xz and legacy .lzma data in memory, plus filler bytes tuned to a wanted zlib
 * ratio. Both LZMA forms set up their own encoder and then share one loop that drains it into a
 * growing buffer. The filler search compresses each candidate to measure it, so its result depends
 * on the zlib encoder at its default level. Failures surface as std::runtime_error.
 */
#include "Compress.h"

#include <lzma.h>
#include <zlib.h>

#include <stdexcept>

namespace testjt {

std::vector<uint8_t> ZlibCompress(const std::vector<uint8_t>& data, int level) {
  uLongf size = compressBound(data.size());
  std::vector<uint8_t> out(size);
  if (compress2(out.data(), &size, data.data(), data.size(), level) != Z_OK)
    throw std::runtime_error("zlib compress failed");
  // compress2 has replaced the bound in size with the real length, so this cuts the unused tail.
  out.resize(size);
  return out;
}

static std::vector<uint8_t> finishLzma(lzma_stream& strm, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> out(data.size() + data.size() / 2 + 1024);
  strm.next_in = data.data();
  strm.avail_in = data.size();
  strm.next_out = out.data();
  strm.avail_out = out.size();
  lzma_ret r;
  while ((r = lzma_code(&strm, LZMA_FINISH)) == LZMA_OK) {
    // Taken before the resize, while out.size() and avail_out still describe the same buffer. For
    // 1000 input bytes the buffer starts at 2524 and doubles to 5048; next_out must be set again
    // because resizing may move the storage.
    size_t used = out.size() - strm.avail_out;
    out.resize(out.size() * 2);
    strm.next_out = out.data() + used;
    strm.avail_out = out.size() - used;
  }
  if (r != LZMA_STREAM_END) throw std::runtime_error("lzma encode failed");
  out.resize(out.size() - strm.avail_out);
  lzma_end(&strm);
  return out;
}

std::vector<uint8_t> XzCompress(const std::vector<uint8_t>& data) {
  lzma_stream strm = LZMA_STREAM_INIT;
  if (lzma_easy_encoder(&strm, 6, LZMA_CHECK_CRC64) != LZMA_OK) throw std::runtime_error("xz init failed");
  return finishLzma(strm, data);
}

std::vector<uint8_t> LzmaAloneCompress(const std::vector<uint8_t>& data) {
  lzma_options_lzma opt;
  if (lzma_lzma_preset(&opt, 6)) throw std::runtime_error("lzma preset failed");
  lzma_stream strm = LZMA_STREAM_INIT;
  if (lzma_alone_encoder(&strm, &opt) != LZMA_OK) throw std::runtime_error("lzma init failed");
  return finishLzma(strm, data);
}

static std::vector<uint8_t> sparseBytes(size_t size, size_t spacing, uint32_t seed) {
  // One random byte every `spacing` bytes among zeros; wider spacing deflates better.
  std::vector<uint8_t> out(size, 0);
  uint32_t x = seed;
  for (size_t i = 0; i < size; i += spacing) {
    x = x * 1103515245u + 12345u;
    out[i] = static_cast<uint8_t>(x >> 16);
  }
  return out;
}

std::vector<uint8_t> BytesWithRatio(size_t size, int ratio, uint32_t seed) {
  // The zlib ratio grows with the spacing; search the spacing whose ratio is
  // nearest the target from above.
  size_t lo = 1, hi = size;
  std::vector<uint8_t> best = sparseBytes(size, hi, seed);
  while (lo < hi) {
    size_t mid = lo + (hi - lo) / 2;
    auto data = sparseBytes(size, mid, seed);
    double measured = static_cast<double>(size) / static_cast<double>(ZlibCompress(data).size());
    if (measured >= ratio) {
      best = std::move(data);
      // mid stays in the range because it met the ratio; a smaller spacing may still do so.
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  return best;
}

}  // namespace testjt
