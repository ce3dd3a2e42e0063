/*
 * Copies the XT bytes of a segment's element into a file. WriteXTData gets a payload reader for
 * the element, steps through its fields in the order its major version lays down and passes the
 * byte run to CopyXTBytes; identifiers and tags go into the caller's maps under the segment GUID.
 * WriteXTTemporaryFile provides the path for such a writer and keeps or discards the file by its
 * answer. Values that are read and dropped still matter, since they move the reader to the next
 * field.
 */
#include "JTXTBrepFiles.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "JTCheck.h"
#include "JTFormatConstants.h"
#include "ZUNOEvents.h"
#include "ZUNOFilePath.h"
#include "ZUNOJTCADTag.h"
#include "ZUNOJTReader.h"
#include "ZUNOJTTools.h"
#include "ZUNOTemporaryFile.h"

namespace {

// Reads n XT bytes from the payload and writes them to path; false when the
// payload is short, the file cannot be opened or the write is short.
bool CopyXTBytes(ZUNOJTReader* payload, int n, const ZUNOFilePath& path) {
  // Checking the length against the remaining bytes before the buffer is made keeps a damaged
  // length from causing a huge allocation.
  if (n <= 0 || payload->GetRemaining() < static_cast<uint64_t>(n)) return false;
  std::vector<unsigned char> bytes(static_cast<size_t>(n));
  payload->ReadBytesMemCpy(n, bytes.data());
  if (payload->HasOverrun()) return false;
  FILE* f = path.OpenFile("wb");
  if (!f) return false;
  const bool full = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose stands first so that the file is closed after a short write too; its result counts
  // because buffered bytes may fail to reach the disk only then.
  return std::fclose(f) == 0 && full;
}

}  // namespace

bool jt::WriteXTData(ZUNOJTReader* reader, int segmentType, const _GUID& guid, const ZUNOFilePath& path,
                     ZUNOJTGUIDMap<ZUNOHashList<int>>& bodyIds, ZUNOJTGUIDMap<std::unique_ptr<ZUNOJTCADTag>>& cadTags) {
  std::unique_ptr<ZUNOJTReader> payload(ZUNOJTTools::ReadEleHeaderZLIB(true, reader));
  if (!payload) return false;
  ZUNOJTReader* r = payload.get();
  // The version is asked of the outer reader, while the fields below are read from the payload.
  const int major = reader->GetMajorVersion();
  r->ReadInt32();  // element length
  r->ReadGuid();   // object type
  r->ReadByte();   // base type
  if (major >= 9) r->ReadInt32();  // object ID
  bool ok = false;
  if (major < 10) {
    for (int i = 0; i < (major == 9 ? 4 : 3); ++i) r->ReadInt32();
    const int n = r->ReadInt32();
    ok = !r->HasOverrun() && CopyXTBytes(r, n, path);
  } else {
    r->ReadByte();  // version
    ZUNODynamicArray<int> ints;
    ZUNODynamicArray<double> doubles;
    if (segmentType == kSegmentMultiXTBrep) {
      for (int i = 0; i < 3; ++i) r->ReadInt32();
      // The packet is decoded only to get past it to the length. The count is read only when the
      // byte is 0, and a packet follows only a nonzero count.
      if (r->ReadByte() == 0 && r->ReadUInt32() != 0) ZUNOJTTools::CodecLocal(r, 0, PredictorNULL, ints, doubles);
      const int n = r->ReadInt32();
      ok = !r->HasOverrun() && CopyXTBytes(r, n, path);
    } else if (r->ReadByte() != 0) {
      const uint32_t c = r->ReadUInt32();
      if (c != 0 && !r->HasOverrun()) {
        ZUNOJTTools::CodecLocal(r, 0, PredictorNULL, ints, doubles);
        ZUNOHashList<int> ids;
        // The smaller of the announced and the decoded count is used: 5 announced but 3 decoded
        // gives 3 identifiers.
        const int take = static_cast<int>(std::min<uint64_t>(c, static_cast<uint64_t>(ints.GetSize())));
        for (int i = 0; i < take; ++i) ids.Add(ints[i]);
        bodyIds.Insert(guid, ids);
      }
      r->ReadInt32();
      r->ReadGuid();
      // This form counts as read although no file is made. The identifiers are already in the map,
      // even if the trailing fields overrun and the result is false.
      ok = c > 0 && !r->HasOverrun();
    } else {
      for (int i = 0; i < 3; ++i) r->ReadInt32();
      r->ReadByte();
      const int n = r->ReadInt32();
      // Bytes announced past the payload's end leave the packets unplaced.
      const bool placed = !r->HasOverrun() && (n <= 0 || r->GetRemaining() >= static_cast<uint64_t>(n));
      if (n > 0 && placed) ok = CopyXTBytes(r, n, path);
      // CopyXTBytes reads its bytes before it opens the file, so after a failed open the reader
      // still stands at the two packets and the tag is kept while ok stays false.
      if (placed && !r->HasOverrun()) {
        ZUNODynamicArray<int> first, second;
        ZUNOJTTools::CodecLocal(r, 0, PredictorNULL, first, doubles);
        ZUNOJTTools::CodecLocal(r, 0, PredictorNULL, second, doubles);
        cadTags.Insert(guid, std::make_unique<ZUNOJTCADTag>(first, second));
      }
    }
  }
  return ok;
}

bool jt::WriteXTTemporaryFile(const std::function<bool(const ZUNOFilePath&)>& write,
                              ZUNODynamicArray<ZUNOTemporaryFile*>& files) {
  ZUNOTemporaryFile* file = new ZUNOTemporaryFile(ZUNOFilePath(), __FILE__, __LINE__);
  const ZUNOFilePath path = file->GetPath();
  bool ok = false;
  // Both caught exceptions leave ok false, so the cleanup below runs just as for a writer that
  // answered false.
  try {
    ok = !path.IsEmpty() && write(path);
  } catch (const Zk_Exception&) {
    ZUNOErrorEvent::Fire(ZUNOJTReadProblemText());
  } catch (const std::bad_alloc&) {
    ZUNOErrorEvent::Fire(ZUNOJTReadProblemText());
  }
  if (ok) {
    files.Add(file);
  } else {
    if (!path.IsEmpty()) std::remove(ZUNOFilePath::ToNative(path.GetPath()).c_str());
    delete file;
  }
  return ok;
}
