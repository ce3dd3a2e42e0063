/*
 * Reads a JT file's table of contents, sorts its entries by offset and tells how much of each
 * segment lies inside the file. ReadTOCAtHeaderOffset takes the position from the header, which
 * must have been read before, and stores the table in the reader only if Read succeeds. While
 * reading, the entry whose ID matches the header's scene-graph segment is remembered with its
 * offset.
 */
#include "ZUNOJTTocSegment.h"

#include <vector>

#include "JTFormatConstants.h"
#include "JTHeaderReading.h"
#include "ZUNOJTHeader.h"
#include "ZUNOJTReader.h"
#include "ZUNOJTResultCodes.h"

namespace {
// A GUID of 16 bytes plus offset, length and attributes of 4 bytes each make 28; an 8-byte offset
// makes 32.
constexpr uint64_t kEntrySizeBeforeJT10 = 28;
constexpr uint64_t kEntrySizeFromJT10 = 32;

// Stable merge sort by offset (unsigned), recursive on the inclusive range
// first..last; equal offsets keep their file order.
void mergeSort(std::vector<TOCEntry>& v, std::vector<TOCEntry>& tmp, int first, int last) {
  if (last - first < 1) return;
  const int mid = first + (last - first) / 2;
  mergeSort(v, tmp, first, mid);
  mergeSort(v, tmp, mid + 1, last);
  // tmp starts at index 0 for the entry at first, which is why the run limits below subtract
  // first.
  tmp.assign(v.begin() + first, v.begin() + last + 1);
  int l = 0, r = mid + 1 - first;
  const int lEnd = mid + 1 - first, rEnd = last + 1 - first;
  for (int k = first; k <= last; ++k) {
    // The strict comparison takes the left entry on a tie, which keeps the sort stable.
    const bool takeRight = r < rEnd && (l >= lEnd || tmp[l].segmentOffset > tmp[r].segmentOffset);
    v[k] = takeRight ? tmp[r++] : tmp[l++];
  }
}
}  // namespace

ZUNOJTTocSegment::ZUNOJTTocSegment() : ZUNOJTBaseEntity(-1) {}

ZUNOJTTocSegment::ZUNOJTTocSegment(const ZUNODynamicArray<TOCEntry>& entries)
    : ZUNOJTBaseEntity(-1), entries_(entries) {}

ZUNOResult ZUNOJTTocSegment::Read(ZUNOJTReader* reader) {
  if (!reader) return jt::kFailure;
  if (reader->GetRemaining() < 4) return jt::kFailure;
  const int count = reader->ReadInt32();
  const bool wideOffsets = reader->GetMajorVersion() >= 10;
  const uint64_t entrySize = wideOffsets ? kEntrySizeFromJT10 : kEntrySizeBeforeJT10;
  // Checked before anything is sized from the count.
  if (count > 0 && static_cast<uint64_t>(count) > reader->GetRemaining() / entrySize) return jt::kFailure;

  const ZUNOJTHeader* header = reader->GetHeaderHandle().get();
  // A zero or negative count gives an empty table, and Read still succeeds.
  std::vector<TOCEntry> entries(count > 0 ? static_cast<size_t>(count) : 0);
  bool hasLSG = false;
  uint64_t lsgOffset = kNoLSGOffset;
  for (TOCEntry& e : entries) {
    e.segmentId = reader->ReadGuid();
    // A negative 32-bit offset is sign-extended to a huge unsigned value, which the queries below
    // treat as past the end of the file.
    e.segmentOffset = wideOffsets ? static_cast<uint64_t>(reader->ReadInt64())
                                  : static_cast<uint64_t>(static_cast<int64_t>(reader->ReadInt32()));
    if (header && e.segmentId == header->GetLSGSegmentID()) {
      hasLSG = true;
      lsgOffset = e.segmentOffset;
    }
    e.segmentLength = static_cast<uint32_t>(reader->ReadInt32());
    e.segmentAttributes = reader->ReadUInt32();
  }

  std::vector<TOCEntry> tmp;
  // The gaps below need neighbours in the list to be neighbours in the file.
  mergeSort(entries, tmp, 0, static_cast<int>(entries.size()) - 1);
  // The gap is taken on the low 32 bits of both offsets, in unsigned 32-bit arithmetic.
  for (size_t i = 0; i + 1 < entries.size(); ++i) {
    const uint32_t gap = static_cast<uint32_t>(entries[i + 1].segmentOffset) - static_cast<uint32_t>(entries[i].segmentOffset);
    // Lengths are raised to reach the next segment but not lowered: offsets 100 and 500 turn a
    // length of 300 into 400. The last entry keeps its own length.
    if (entries[i].segmentLength < gap) entries[i].segmentLength = gap;
  }

  // Members change only from here on, so a failed read leaves the earlier table in place.
  entries_.std() = std::move(entries);
  hasLSG_ = hasLSG;
  lsgOffset_ = lsgOffset;
  fileSize_ = reader->GetLength();
  return jt::kOk;
}

uint64_t ZUNOJTTocSegment::GetBoundedLength(int index) const {
  TOCEntry e;
  if (!entries_.Get(index, e) || e.segmentOffset >= fileSize_) return 0;
  // In a file of 1000 bytes, an entry at 900 with length 300 gets 100.
  const uint64_t room = fileSize_ - e.segmentOffset;
  return e.segmentLength < room ? e.segmentLength : room;
}

bool ZUNOJTTocSegment::IsEntryUsable(int index) const {
  TOCEntry e;
  if (!entries_.Get(index, e)) return false;
  return e.segmentOffset <= fileSize_ && fileSize_ - e.segmentOffset >= jt::kSegmentHeaderSize;
}

namespace jt {
ZUNOResult ReadTOCAtHeaderOffset(ZUNOJTReader* reader) {
  if (!reader) return kFailure;
  ZUNOJTTocSegmentHandle& held = reader->GetTocHandle();
  // Cleared first, so that a failure leaves the reader with an empty handle and not an old table.
  held = ZUNOJTTocSegmentHandle();
  const ZUNOJTHeader* header = reader->GetHeaderHandle().get();
  if (!header) return kFailure;
  const int64_t offset = header->GetTOCOffset();
  const uint64_t length = reader->GetLength();
  // The four bytes of the entry count must fit behind the offset. Testing length first keeps
  // length - 4 from wrapping.
  if (offset < 0 || length < 4 || static_cast<uint64_t>(offset) > length - 4) return kFailure;

  reader->Seek(static_cast<uint64_t>(offset));
  ZUNOJTTocSegmentHandle table(new ZUNOJTTocSegment());
  const ZUNOResult result = table->Read(reader);
  if (result.IsSuccess()) held = table;
  return result;
}
}  // namespace jt
