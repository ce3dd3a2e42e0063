// Test-side compressors for building compressed element payloads.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace testjt {
// zlib stream (header, deflate data, Adler-32).
std::vector<uint8_t> ZlibCompress(const std::vector<uint8_t>& data, int level = 6);
// xz container (what JT 10 writers store).
std::vector<uint8_t> XzCompress(const std::vector<uint8_t>& data);
// Legacy .lzma container with the size in its header.
std::vector<uint8_t> LzmaAloneCompress(const std::vector<uint8_t>& data);
// `size` bytes that deflate (level 6) at `ratio`:1 or slightly better (deterministic).
std::vector<uint8_t> BytesWithRatio(size_t size, int ratio, uint32_t seed = 1);
}  // namespace testjt
