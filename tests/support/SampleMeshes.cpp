#include "SampleMeshes.h"

#include "JTFormatConstants.h"
#include "ZUNOFile.h"
#include "ZUNOJTElementHeader.h"
#include "ZUNOJTReaderFile.h"
#include "ZUNOJTReaderMemory.h"
#include "ZUNOJTTocSegment.h"

namespace {
// Tri-strip set shape LOD element 10dd10ab-2ac8-11d1-9b6b-0080c7bb5997.

// Version fields are 16-bit up to JT 9 and one byte from JT 10.
void skipVersion(ZUNOJTReader& r) {
  if (r.GetMajorVersion() >= 10)
    r.ReadChar();
  else
    r.ReadInt16();
}
}  // namespace

std::vector<SampleRepData> FindTopoCompressedRepData(const std::string& path) {
  std::vector<SampleRepData> out;
  ZUNOJTReaderFile file(ZUNOFileHandle(new ZUNOFile(ZUNOString(path))), false, true);
  if (!file.GetBinaryBuffer()) return out;
  HeaderInfo info;
  if (file.ReadHeaderAndTOCEntry(info) != 0 || file.GetMajorVersion() < 9) return out;
  const ZUNOJTTocSegment* toc = file.GetTocHandle().get();
  if (!toc) return out;
  for (int i = 0; i < toc->GetEntryCount(); ++i) {
    const TOCEntry& e = toc->GetEntries()[i];
    const uint32_t type = e.segmentAttributes >> 24;
    if (type < 6 || type > 16 || !toc->IsEntryUsable(i)) continue;  // shape LOD segments only
    SampleRepData rep;
    rep.major = file.GetMajorVersion();
    rep.minor = file.GetMinorVersion();
    rep.segment.resize(toc->GetBoundedLength(i));
    file.Seek(e.segmentOffset);
    file.ReadBytesMemCpy(static_cast<int>(rep.segment.size()), rep.segment.data());

    auto* copy = static_cast<unsigned char*>(JTMemoryAlloc(rep.segment.size()));
    std::copy(rep.segment.begin(), rep.segment.end(), copy);
    ZUNOJTReaderMemory r(copy, static_cast<int>(rep.segment.size()), rep.major, rep.minor);
    r.Seek(jt::kSegmentHeaderSize);
    ZUNOJTElementHeader element;
    element.Read(&r);
    if (element.GetObjectTypeGuid() != jt::kTriStripSetLODGuid) continue;
    // The element length counts from the GUID on.
    rep.elementEnd = jt::kSegmentHeaderSize + 4 + static_cast<uint64_t>(element.GetElementLength());
    skipVersion(r);  // base shape LOD
    skipVersion(r);  // vertex shape LOD
    rep.vertexBinding = r.ReadInt64();
    if (rep.major >= 10) {
      ZUNOJTElementHeader inner;
      inner.Read(&r);
    }
    skipVersion(r);  // topo mesh LOD
    r.ReadInt32();
    skipVersion(r);  // topologically compressed LOD
    if (r.HasOverrun()) continue;
    rep.repDataStart = r.Tell();
    out.push_back(std::move(rep));
  }
  return out;
}
