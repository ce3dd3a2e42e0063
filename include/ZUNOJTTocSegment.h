// The table of contents: one entry per data segment, sorted by file offset
// once read.
#pragma once
#include <cstdint>
#include <limits>

#include "ZUNODynamicArray.h"
#include "ZUNOJTBaseEntity.h"
#include "ZUNOJTTypes.h"

// One table-of-contents entry. The offset and length are kept as read (the
// length possibly widened to the gap before the next segment); users bound
// them with ZUNOJTTocSegment::GetBoundedLength / IsEntryUsable.
struct TOCEntry {
  _GUID segmentId;
  uint64_t segmentOffset;      // a negative 32-bit offset of JT 8/9 is sign-extended
  uint32_t segmentLength;
  uint32_t segmentAttributes;
};

// The same four fields as kept in the multi-process snapshot.
struct ZUNOJT_EXPORT ZUNOJTToc {
  _GUID segmentId{};
  uint64_t segmentOffset = 0;
  uint32_t segmentLength = 0;
  uint32_t segmentAttributes = 0;
  ZUNOJTToc() = default;
  ZUNOJTToc(const TOCEntry& e)
      : segmentId(e.segmentId), segmentOffset(e.segmentOffset), segmentLength(e.segmentLength),
        segmentAttributes(e.segmentAttributes) {}
  ZUNOJTToc(const ZUNOJTToc&) = default;
  ZUNOJTToc& operator=(const ZUNOJTToc&) = default;
  ZUNOJTToc(ZUNOJTToc&&) = default;
  ZUNOJTToc& operator=(ZUNOJTToc&&) = default;
};

class ZUNOJT_EXPORT ZUNOJTTocSegment : public ZUNOJTBaseEntity {
public:
  // File size of a table that was not read from a file: no bound.
  static constexpr uint64_t kUnknownFileSize = std::numeric_limits<uint64_t>::max();
  // GetLSGOffset when no entry carries the header's LSG GUID.
  static constexpr uint64_t kNoLSGOffset = std::numeric_limits<uint64_t>::max();

  ZUNOJTTocSegment();
  explicit ZUNOJTTocSegment(const ZUNODynamicArray<TOCEntry>& entries);
  ZUNOJTTocSegment(const ZUNOJTTocSegment& o) = default;
  ~ZUNOJTTocSegment() override = default;

  // Reads the table at the reader's position: I32 count, then count entries
  // of 28 bytes (before JT 10) or 32 bytes (from JT 10); sorts them by offset
  // (stable) and widens each length to the gap up to the next entry. The LSG
  // offset comes from the entry carrying the GUID of the reader's header (the
  // last such entry in file order).
  // A count <= 0 gives an empty table. No reader, no room for the count, or a
  // count larger than the remaining bytes hold: 0x1000001, the table unchanged
  // and nothing allocated.
  ZUNOResult Read(ZUNOJTReader* reader) override;

  const ZUNODynamicArray<TOCEntry>& GetEntries() const { return entries_; }
  ZUNODynamicArray<TOCEntry>& GetEntries() { return entries_; }
  int GetEntryCount() const { return entries_.GetSize(); }

  bool HasLSGOffset() const { return hasLSG_; }
  // kNoLSGOffset while HasLSGOffset is false.
  uint64_t GetLSGOffset() const { return lsgOffset_; }

  // Length of the file the table was read from (kUnknownFileSize otherwise).
  uint64_t GetFileSize() const { return fileSize_; }
  void SetFileSize(uint64_t size) { fileSize_ = size; }
  // The entry's length bounded by the file: min(length, file size - offset);
  // 0 for an index outside the table or an offset at or past the end.
  uint64_t GetBoundedLength(int index) const;
  // False for an index outside the table or an entry whose segment header
  // would not fit before the end of the file.
  bool IsEntryUsable(int index) const;

private:
  ZUNODynamicArray<TOCEntry> entries_;
  uint64_t lsgOffset_ = kNoLSGOffset;
  bool hasLSG_ = false;
  uint64_t fileSize_ = kUnknownFileSize;
};
