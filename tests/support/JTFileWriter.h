// Test-side writer of whole JT files: header, table of contents and segments.
//
// Layout written: header (105 bytes before JT 10, 109 from JT 10), then the
// table of contents (I32 count, entries of 28 or 32 bytes), then the segments
// in the order added. Each segment is a segment header (GUID, I32 type, I32
// length counting the header) followed by its payload. Every multi-byte field
// follows the byte order chosen (big-endian when the byte-order byte is 1).
//
// The layout version (offset widths, entry size) is set apart from the
// version text, so odd texts can be written over a known layout. Overrides
// (TOC offset, count, entry fields, declared lengths, truncation) build
// damaged files from a valid one.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ByteWriter.h"
#include "ZUNOJTTypes.h"

class JTFileWriter {
public:
  // One segment: header fields and payload bytes. Later payload builders
  // (compressed elements, property tables) fill `payload`.
  struct Segment {
    _GUID id{};
    int32_t type = 0;
    std::vector<uint8_t> payload;
    uint32_t attributes = 0;              // TOC attributes
    std::optional<int32_t> declaredLength;  // segment header length; default 24 + payload
    std::optional<uint32_t> tocLength;      // TOC entry length; default the segment's size
    bool inTOC = true;
  };

  // A TOC entry as written, for entries that point anywhere.
  struct TOCRecord {
    _GUID id{};
    int64_t offset = 0;  // written as I32 before JT 10, I64 from JT 10
    int32_t length = 0;
    uint32_t attributes = 0;
  };

  // "Version <major>.<minor> JT" over the layout of that version.
  JTFileWriter(int major = 9, int minor = 5);

  // The 80-byte version text: cut at 80, padded with blanks.
  JTFileWriter& SetVersionText(const std::string& text);
  // Raw 80 bytes (any values).
  JTFileWriter& SetVersionBytes(const std::vector<uint8_t>& bytes);
  // Major version whose layout is written (offset width, entry size).
  JTFileWriter& SetLayoutMajor(int major) { layoutMajor_ = major; return *this; }
  JTFileWriter& SetByteOrder(uint8_t order) { byteOrder_ = order; return *this; }
  JTFileWriter& SetReserved(int32_t value) { reserved_ = value; return *this; }
  JTFileWriter& SetLSGSegmentId(const _GUID& id) { lsgId_ = id; return *this; }

  // Appends a segment (with a TOC entry unless inTOC is false); returns its index.
  int AddSegment(const Segment& segment);
  int AddRawSegment(const _GUID& id, int32_t type, const std::vector<uint8_t>& payload);
  // A segment holding the logical element header and the element stream
  // (see ElementWriter.h: elements, end markers, property table) compressed
  // with zlib (flag and algorithm 2) or in the xz container (3).
  int AddCompressedSegment(const _GUID& id, int32_t type, const std::vector<uint8_t>& elements, bool lzma = false);
  // A TOC entry written after the segments' entries, pointing wherever it says.
  JTFileWriter& AddTOCRecord(const TOCRecord& record);

  // Overrides of the written table.
  JTFileWriter& SetTOCOffset(int64_t offset) { tocOffset_ = offset; return *this; }
  JTFileWriter& SetTOCCount(int32_t count) { tocCount_ = count; return *this; }
  // Bytes appended after the last segment.
  JTFileWriter& AppendBytes(const std::vector<uint8_t>& bytes);
  // Cuts the built file to this many bytes (when shorter).
  JTFileWriter& TruncateTo(size_t size) { truncate_ = size; return *this; }

  int LayoutMajor() const { return layoutMajor_; }
  uint64_t HeaderSize() const { return layoutMajor_ < 10 ? 105 : 109; }
  uint64_t TOCEntrySize() const { return layoutMajor_ < 10 ? 28 : 32; }
  // Where the table of contents is written (right after the header).
  uint64_t TOCStart() const { return HeaderSize(); }
  // File offset of segment i in the built file.
  uint64_t SegmentOffset(int index) const;

  std::vector<uint8_t> Build() const;
  // A JTMemoryAlloc copy of the built file, for a memory reader.
  unsigned char* BuildAlloc(int* size) const;
  // Writes the built file; false when it cannot be written.
  bool WriteFile(const std::string& path) const;

  // The GUID {d1-d2-d3-d4} with the eight bytes of d4 taken big-endian first.
  static _GUID Guid(uint32_t d1, uint16_t d2 = 0, uint16_t d3 = 0, uint64_t d4 = 0);

private:
  void putGuid(ByteWriter& w, const _GUID& g) const;
  size_t tocEntryCount() const;

  int layoutMajor_;
  std::vector<uint8_t> versionText_;
  uint8_t byteOrder_ = 0;
  int32_t reserved_ = 0;
  _GUID lsgId_{};
  std::vector<Segment> segments_;
  std::vector<TOCRecord> records_;
  std::optional<int64_t> tocOffset_;
  std::optional<int32_t> tocCount_;
  std::vector<uint8_t> tail_;
  std::optional<size_t> truncate_;
};
