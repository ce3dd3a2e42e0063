// Hostile copies of real JT 8 and 9 files, made as an attacker would: a
// 4-byte field inside a segment overwritten. A zlib-compressed segment is
// inflated, changed, deflated again and appended to the file with its table
// entry pointed at it; an uncompressed one (the shape LOD segments) is
// changed where it lies. Also the single edits of the reproducers, and a
// counted load of a file as the host program drives it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace testjt {

struct SampleMutation {
  std::string name;  // "segment 5 (type 4, zlib) at 120 = ffffffff"
  std::vector<uint8_t> bytes;
};

// For every table entry of the file whose segment is zlib-compressed or a
// shape LOD segment, `positions` copies per value in `values`, the field
// overwritten (little-endian) at evenly spread offsets of the segment's data
// (its inflated data for a compressed one). Empty for a file that is not a
// little-endian JT 8 or 9 file.
std::vector<SampleMutation> SegmentFieldMutations(const std::vector<uint8_t>& file, int positions,
                                                  const std::vector<uint32_t>& values);

// The file with bytes written over it at offset (the reproducers' edits).
std::vector<uint8_t> WithBytesAt(std::vector<uint8_t> file, size_t offset, const std::vector<uint8_t>& bytes);

std::vector<uint8_t> ReadWholeFile(const std::string& path);

// What a load as the host program drives it with --visualization (faces and
// edges of every visual child taken) and --breps costs: the bytes asked of
// operator new and JTMemoryAlloc while it ran are counted by the caller's
// allocator; this counts the error events and says whether it loaded.
struct HostLoad {
  bool loaded = false;
  size_t errorEvents = 0;
  long long definitions = 0;  // tessellation definitions the faces gave
};
HostLoad LoadAsTheHost(const std::string& path);

}  // namespace testjt
