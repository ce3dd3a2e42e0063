// Result codes of the reader (host ZUNOResult values). 0 is success.
#pragma once
#include <cstdint>

namespace jt {
constexpr uint32_t kOk = 0;
constexpr uint32_t kFailure = 0x1000001;          // generic failure, nothing to hand out, bad argument
constexpr uint32_t kNoObject = 0x1000002;         // no object made / nothing held
constexpr uint32_t kBigEndian = 0x1000004;        // big-endian files are refused
constexpr uint32_t kNotServed = kBigEndian;       // a representation the document does not give
constexpr uint32_t kReadNotProvided = 0x1000005;  // entity class has no Read of its own
constexpr uint32_t kNotProvided = kReadNotProvided;  // an operation the object does not provide
constexpr uint32_t kNoReader = 0x100000d;         // the file reader could not be made
constexpr uint32_t kUnsupportedVersion = 0x1000014;
constexpr uint32_t kFileTooShort = 0x1000015;     // file shorter than its header
constexpr uint32_t kTriStripInShapeWalk = kFileTooShort;  // the shape walk met a tri-strip set node
}  // namespace jt
