// Scene-graph element readers driven by arbitrary bytes: byte 0 picks the JT
// version, byte 1 the element kind (the container member that reads it), the
// rest is the element data. The reader never moves outside its data, and the
// container then frees what it filed.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "JTMemory.h"
#include "ZUNOException.h"
#include "ZUNOJTLSGData.h"
#include "ZUNOJTReaderMemory.h"

namespace {
struct Version {
  int major, minor;
};
const Version kVersions[] = {{8, 1}, {9, 5}, {10, 0}, {10, 3}, {10, 4}, {10, 5}};
constexpr int kKinds = 25;

void check(bool ok) {
  if (!ok) std::abort();
}

void readElement(ZUNOJTLSGData& lsg, ZUNOJTReader* r, int kind, int length) {
  const _GUID t{};
  switch (kind) {
    case 0: lsg.ReadPartitionNodeData(r, t, 1); break;
    case 1: lsg.ReadGroupNodeData(r, t, 1); break;
    case 2: lsg.ReadInstanceNodeData(r, t, 1); break;
    case 3: lsg.ReadPartNodeData(r, t, 1); break;
    case 4: lsg.ReadMetaNodeData(r, t, 1); break;
    case 5: lsg.ReadRangeLODNodeData(r, t, 1); break;
    case 6: lsg.ReadSwitchNodeData(r, t, 1); break;
    case 7: lsg.ReadVertexShapeNodeData(r, t, 1); break;
    case 8: lsg.ReadTripSetNodeData(r, t, 1); break;
    case 9: lsg.ReadPolyLineNodeData(r, t, 1); break;
    case 10: lsg.ReadLODNodeData(r, t, 1); break;
    case 11: lsg.ReadPointSetNodeData(r, t, 1); break;
    case 12: lsg.ReadStringPropertyData(r, 1); break;
    case 13: lsg.ReadIntegerPropertyData(r, 1); break;
    case 14: lsg.ReadFloatPropertyData(r, 1); break;
    case 15: lsg.ReadObjectReferencePropertyData(r, 1); break;
    case 16: lsg.ReadDatePropertyData(r, 1); break;
    case 17: lsg.ReadLateLoadedPropertyData(r, 1); break;
    case 18: lsg.ReadMaterialData(r, 1); break;
    case 19: lsg.ReadLineStyleData(r, 1); break;
    case 20: lsg.ReadPaletteMapData(r, 1); break;
    case 21: lsg.ReadTransformData(r, 1, length); break;
    case 22: lsg.ReadTextureImageData(r, 1); break;
    case 23: lsg.ReadPropertyTableData(r); break;
    default: lsg.ReadTransformData(r, 1, length / 2); break;  // a length that does not match
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > (1u << 20)) return 0;
  const Version v = kVersions[data[0] % (sizeof kVersions / sizeof kVersions[0])];
  const int kind = data[1] % kKinds;
  const size_t n = size - 2;
  unsigned char* copy = static_cast<unsigned char*>(JTMemoryAlloc(n));
  if (n) std::memcpy(copy, data + 2, n);
  ZUNOJTReaderMemory reader(copy, static_cast<int>(n), v.major, v.minor);
  ZUNOJTLSGData lsg;
  try {
    readElement(lsg, &reader, kind, static_cast<int>(n));
  } catch (const Zk_Exception&) {
    // An undecodable palette packet.
  } catch (bool) {
  }
  check(reader.Tell() <= n);
  if (reader.HasOverrun()) check(reader.GetRemaining() == 0);
  return 0;
}
