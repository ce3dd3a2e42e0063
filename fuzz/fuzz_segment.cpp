// Segment and element reading driven by arbitrary bytes. Byte 0 picks the JT
// version, byte 1 the entry point; the rest is either segment data (logical
// element header and compressed bytes) or, for mode 1, an element stream that
// the target compresses itself so the fuzzer reaches the element loops.
// Checks: no reader leaves its data, and the linked scene graph is a tree no
// deeper than the limit.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "JTMemory.h"
#include "ZUNOException.h"
#include "ZUNOJTBaseNodeData.h"
#include "ZUNOJTBrepData.h"
#include "ZUNOJTLSGData.h"
#include "ZUNOJTMetaData.h"
#include "ZUNOJTReaderMemory.h"
#include "ZUNOJTTools.h"

namespace {
struct Version {
  int major, minor;
};
const Version kVersions[] = {{8, 1}, {9, 5}, {10, 3}};

void check(bool ok) {
  if (!ok) std::abort();
}

ZUNOJTReaderMemory* Reader(const std::vector<uint8_t>& bytes, const Version& v) {
  unsigned char* copy = static_cast<unsigned char*>(JTMemoryAlloc(bytes.size()));
  if (!bytes.empty()) std::memcpy(copy, bytes.data(), bytes.size());
  return new ZUNOJTReaderMemory(copy, static_cast<int>(bytes.size()), v.major, v.minor);
}

// Logical element header (flag 2, length, algorithm 2) and the zlib stream.
std::vector<uint8_t> Compressed(const uint8_t* data, size_t size) {
  uLongf n = compressBound(size);
  std::vector<uint8_t> out(9 + n);
  compress2(out.data() + 9, &n, data, size, 1);
  out.resize(9 + n);
  const uint32_t fields[2] = {2, static_cast<uint32_t>(n + 1)};
  for (int f = 0; f < 2; ++f)
    for (int i = 0; i < 4; ++i) out[4 * f + i] = static_cast<uint8_t>(fields[f] >> (8 * i));
  out[8] = 2;
  return out;
}

void CheckTree(const ZUNOJTLSGData& lsg) {
  for (int id : lsg.GetReadOrder()) {
    int up = 0;
    for (const ZUNOJTBaseNodeData* n = lsg.FindNodeByID(id); n; n = n->GetParent())
      check(++up <= ZUNOJTLSGData::kMaxTreeDepth + 1);
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > (1u << 16)) return 0;
  // Keeps decompression bombs small; the cap itself is tested elsewhere.
  ZUNOJTTools::SetMaxInflatedSize(uint64_t(16) << 20);
  const Version v = kVersions[data[0] % 3];
  const int mode = data[1] % 5;
  std::vector<uint8_t> bytes(data + 2, data + size);
  if (mode == 1) bytes = Compressed(data + 2, size - 2);
  ZUNOJTReaderMemory* reader = Reader(bytes, v);
  try {
    switch (mode) {
      case 0:
      case 1: {
        ZUNOJTLSGData lsg;
        ZUNOJTToolsProgressTrackingInfo info = ZUNOJTTools::ReadData(reader, nullptr, &lsg, 1);
        check(info.partitionCount >= 0 && info.partCount >= 0);
        lsg.BuildLSGTree(info);
        CheckTree(lsg);
        break;
      }
      case 2: {
        ZUNOJTBrepData brep;
        ZUNOJTTools::ReadData(reader, &brep, nullptr, (data[1] & 8) ? 18 : 2);
        break;
      }
      case 3: {
        ZUNOJTMetaData meta;
        if (data[1] & 8) ZUNOJTTools::ReadMetaData(reader, &meta);
        else ZUNOJTTools::ReadLateLoadedPropMetaData(reader, &meta);
        break;
      }
      default: {
        ZUNOJTLSGData lsg;
        for (int i = 0; i < 1000; ++i) {
          const uint64_t before = reader->Tell();
          _GUID t = ZUNOJTTools::ReadfullElement(reader, nullptr, &lsg);
          if (t == _GUID{0xffffffff, 0xffff, 0xffff, {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}}) break;
          check(reader->Tell() > before);
        }
        break;
      }
    }
  } catch (const Zk_Exception&) {
    // An undecodable packet inside an element.
  } catch (bool) {
  }
  check(reader->Tell() <= bytes.size());
  delete reader;
  return 0;
}
