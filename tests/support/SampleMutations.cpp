/*
 * Produces altered copies of a JT file's bytes, and separately loads a file from disk to see how
 * the load fares. SegmentFieldMutations walks the table of contents, obtains the plain data of
 * each suitable segment and makes one copy per position and value, changed in place or repacked at
 * the end of the file. LoadAsTheHost takes a path, so a copy has to be written out before it can
 * be loaded. It clears the event recorder before and after its run, which discards whatever a
 * caller had recorded.
 */
#include "SampleMutations.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "Compress.h"
#include "FaceOutput.h"
#include "ZUNODocument.h"
#include "ZUNOEvents.h"
#include "ZUNOFile.h"
#include "ZUNOJTData.h"
#include "ZUNOJTDocument.h"
#include "ZUNOJTEntryPoints.h"
#include "ZUNOJTIxoTriStrips.h"
#include "ZUNOJTReaderFile.h"
#include "ZUNOJTTocSegment.h"
#include "ZUNOJTVisualEntity.h"
#include "ZUNOReferenceCount.h"

namespace testjt {
namespace {

// JT 8 and 9 layout: an 80-byte version text, the byte order, a reserved
// I32, the TOC offset (I32) and the scene-graph GUID; 28-byte TOC entries
// (GUID, I32 offset, I32 length, U32 attributes, the type in the top byte);
// a 24-byte segment header; a compressed segment's data then starts with
// the compression flag (I32, 2 for zlib), the data length + 1 (I32) and the
// algorithm byte (2).
constexpr size_t kVersionText = 80;
// The text, one byte-order byte and the 4-byte reserved field put the offset at byte 85.
constexpr size_t kTocOffsetAt = kVersionText + 1 + 4;
constexpr size_t kTocEntry = 28;
constexpr size_t kSegmentHeader = 24;
// Flag (4), length (4) and algorithm byte (1). The stored length counts the algorithm byte too,
// hence the - 1 and + 1 further down.
constexpr size_t kZlibHeader = 9;

// Copies through memcpy, so the offset needs no alignment. A read that would pass the end gives 0,
// which the caller can't tell from a stored 0.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  uint32_t v = 0;
  if (at + 4 <= b.size()) std::memcpy(&v, b.data() + at, 4);
  return v;
}
// Does no bounds check, unlike U32: the caller must make sure that at + 4 lies within the buffer.
void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); }

bool Inflate(const uint8_t* data, size_t size, std::vector<uint8_t>& out) {
  // The unpacked size isn't known beforehand, so the buffer starts at 8 times the input plus 1024
  // and grows fourfold while zlib finds it too small: 100 bytes try 1824, then 7296. Once the next
  // size would reach 1 GiB the result is false.
  for (uLongf capacity = static_cast<uLongf>(size) * 8 + 1024; capacity < (1u << 30); capacity *= 4) {
    out.resize(capacity);
    uLongf produced = capacity;
    const int rc = uncompress(out.data(), &produced, data, static_cast<uLong>(size));
    if (rc == Z_OK) {
      out.resize(produced);
      return true;
    }
    if (rc != Z_BUF_ERROR) return false;
  }
  return false;
}

}  // namespace

// Works on its own copy of the file. An edit that would run past the end is dropped whole, so the
// size never changes.
std::vector<uint8_t> WithBytesAt(std::vector<uint8_t> file, size_t offset, const std::vector<uint8_t>& bytes) {
  if (offset + bytes.size() <= file.size()) std::memcpy(file.data() + offset, bytes.data(), bytes.size());
  return file;
}

// A file that can't be opened gives an empty vector, just as an empty file does.
std::vector<uint8_t> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<SampleMutation> SegmentFieldMutations(const std::vector<uint8_t>& file, int positions,
                                                  const std::vector<uint32_t>& values) {
  std::vector<SampleMutation> out;
  // The header has to reach past the TOC offset and the 16-byte GUID, 105 bytes in all, and the
  // byte-order byte must be 0.
  if (file.size() < kTocOffsetAt + 4 + 16 || file[kVersionText] != 0) return out;
  const std::string version(file.begin(), file.begin() + kVersionText);
  if (version.rfind("Version 8.", 0) != 0 && version.rfind("Version 9.", 0) != 0) return out;
  const size_t toc = U32(file, kTocOffsetAt);
  const uint32_t entries = U32(file, toc);
  // The 64-bit product keeps a huge entry count from wrapping round and passing this test.
  if (toc + 4 + static_cast<uint64_t>(entries) * kTocEntry > file.size()) return out;
  for (uint32_t e = 0; e < entries; ++e) {
    const size_t entry = toc + 4 + e * kTocEntry;
    const size_t offset = U32(file, entry + 16);
    const size_t length = U32(file, entry + 20);
    const uint32_t type = U32(file, entry + 24) >> 24;
    // The subtraction can't wrap, because the first test has already placed offset inside the
    // file.
    if (offset + kSegmentHeader + kZlibHeader > file.size() || length > file.size() - offset) continue;
    const size_t data = offset + kSegmentHeader;
    const bool zlib = U32(file, data) == 2 && file[data + 8] == 2;
    const bool shape = type >= 6 && type <= 16;
    if (!zlib && !shape) continue;
    std::vector<uint8_t> plain;
    if (zlib) {
      const size_t stored = U32(file, data + 4) - 1;
      if (data + kZlibHeader + stored > file.size() || !Inflate(file.data() + data + kZlibHeader, stored, plain))
        continue;
    } else {
      plain.assign(file.begin() + static_cast<long>(data), file.begin() + static_cast<long>(offset + length));
    }
    if (plain.size() < 8) continue;
    for (int p = 0; p < positions; ++p) {
      // Scales over the offsets at which 4 bytes still fit: 104 bytes and 3 positions give 25, 50
      // and 75. Offsets need not be multiples of 4, and in short data several positions can share
      // one.
      const size_t at = (plain.size() - 4) * static_cast<size_t>(p + 1) / static_cast<size_t>(positions + 1);
      for (uint32_t value : values) {
        char name[96];
        std::snprintf(name, sizeof name, "entry %u (type %u, %s) at %zu = %08x", e, type, zlib ? "zlib" : "raw", at,
                      value);
        std::vector<uint8_t> changed = plain;
        PutU32(changed, at, value);
        std::vector<uint8_t> bytes = file;
        // Raw data keeps its length, so it goes back over the original and no length or table
        // entry has to change.
        if (shape && !zlib) {
          std::memcpy(bytes.data() + data, changed.data(), changed.size());
        } else {
          // The new segment goes at the end; its table entry points there.
          const std::vector<uint8_t> packed = ZlibCompress(changed);
          const size_t moved = bytes.size();
          // The old segment and compression headers serve as a template whose two lengths are
          // corrected below. The original segment stays where it was, but this entry no longer
          // points to it.
          bytes.insert(bytes.end(), file.begin() + static_cast<long>(offset),
                       file.begin() + static_cast<long>(offset + kSegmentHeader + kZlibHeader));
          bytes.insert(bytes.end(), packed.begin(), packed.end());
          // Counts the copied headers as well: 100 packed bytes make 24 + 9 + 100 = 133, while the
          // data length field gets 101.
          const uint32_t total = static_cast<uint32_t>(bytes.size() - moved);
          PutU32(bytes, moved + 20, total);                                                     // segment length
          PutU32(bytes, moved + kSegmentHeader + 4, static_cast<uint32_t>(packed.size() + 1));  // data length + 1
          PutU32(bytes, entry + 16, static_cast<uint32_t>(moved));
          PutU32(bytes, entry + 20, total);
        }
        out.push_back({name, std::move(bytes)});
      }
    }
  }
  return out;
}

HostLoad LoadAsTheHost(const std::string& path) {
  HostLoad result;
  ZUNOEventRecorder::Clear();
  ZUNODocument* raw = nullptr;
  if (ZUNOJTReaderCreateDocument(&raw) != 0 || !raw) return result;
  {
    // The block ends this handle's life before the events are counted, so errors raised at that
    // point are included.
    ZUNOReferenceHandle hold(raw);
    raw->SetFileHandle(ZUNOFileHandle(new ZUNOFile(ZUNOFilePath(path.c_str()))));
    ZUNOResult r = raw->DoLoadHeader();
    // The call is made even if the header step failed, since &= doesn't short-circuit.
    // Preprocessing runs only after both have succeeded.
    r &= raw->DoLoad();
    if (r.IsSuccess()) r &= raw->DoPreProcess();
    result.loaded = r.IsSuccess();
    auto& doc = *static_cast<ZUNOJTDocument*>(raw);
    if (result.loaded) {
      ZUNOJTVisualEntityHandle root;
      doc.ProcessVisualization(root);
      ZUNODynamicArray<ZUNOJTVisualEntityHandle> children;
      if (root.IsValid()) root->GetChildrens(children);
      for (ZUNOJTVisualEntityHandle& child : children) {
        ZUNOJTIxoTriStripsHandle mesh;
        if (!child->GetVisualMesh(mesh).IsSuccess()) continue;
        for (int f = 0; f < mesh->GetNumberOfFaces(); ++f) {
          FaceArrays a;
          mesh->GetFaceFacets(f, a.points, a.normals, a.tessellation, a.texCoords, a.colours, 1.0);
          if (a.tessellation.IsValid()) result.definitions += a.tessellation->GetDefinitionCount();
        }
      }
      // The polylines are fetched only to exercise that path; nothing from them enters the result.
      for (ZUNOJTVisualEntityHandle& child : children) {
        ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle> lines;
        ZUNODynamicArray<int> starts;
        child->GetVisualPolylines(lines, starts);
      }
      ZUNOJTReaderFile* reader = doc.GetJTReader();
      ZUNOJTData* model = dynamic_cast<ZUNOJTData*>(doc.GetJTDoc());
      ZUNOJTTocSegment* toc = reader ? reader->GetTocHandle().get() : nullptr;
      if (reader && model && toc) {
        ZUNODynamicArray<_GUID> guids;
        // Passes the segment ID of every table entry, without filtering by type.
        for (int i = 0; i < toc->GetEntryCount(); ++i) guids.Add(toc->GetEntries()[i].segmentId);
        reader->ProcessJTBrep(model, guids);
      }
    }
  }
  result.errorEvents = ZUNOEventRecorder::Count(ZUNOEventKind::Error);
  ZUNOEventRecorder::Clear();
  return result;
}

}  // namespace testjt
