// Finds the topologically compressed rep data of every tri-strip set shape
// LOD element in a JT 9 or later file (shape-LOD segments are stored
// uncompressed), for tests and benchmarks over the sample files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct SampleRepData {
  std::vector<uint8_t> segment;  // the whole segment, header included
  uint64_t repDataStart;         // offset of the rep data in `segment`
  uint64_t elementEnd;           // offset just past the LOD element
  int64_t vertexBinding;         // the binding read before the rep data
  int major, minor;
};

// Empty when the file cannot be read or holds no such element.
std::vector<SampleRepData> FindTopoCompressedRepData(const std::string& path);
