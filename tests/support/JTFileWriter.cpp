/*
 * Collects segments, loose table entries and overrides, and lays nothing out until Build writes
 * header, table, segments and tail in one pass. Offsets are computed from the layout version and
 * the payload sizes, not recorded while writing, so the sizes returned by HeaderSize and
 * TOCEntrySize must match the bytes Build puts out. BuildAlloc and WriteFile each run Build
 * afresh.
 */
#include "JTFileWriter.h"

#include <cstdio>
#include <cstring>

#include "ElementWriter.h"

JTFileWriter::JTFileWriter(int major, int minor) : layoutMajor_(major) {
  SetVersionText("Version " + std::to_string(major) + "." + std::to_string(minor) + " JT");
}

JTFileWriter& JTFileWriter::SetVersionText(const std::string& text) {
  versionText_.assign(80, ' ');
  std::memcpy(versionText_.data(), text.data(), text.size() < 80 ? text.size() : 80);
  return *this;
}

// Short input is filled up with zero bytes here, not with blanks as in SetVersionText.
JTFileWriter& JTFileWriter::SetVersionBytes(const std::vector<uint8_t>& bytes) {
  versionText_.assign(80, 0);
  std::memcpy(versionText_.data(), bytes.data(), bytes.size() < 80 ? bytes.size() : 80);
  return *this;
}

int JTFileWriter::AddSegment(const Segment& segment) {
  segments_.push_back(segment);
  return static_cast<int>(segments_.size()) - 1;
}

int JTFileWriter::AddRawSegment(const _GUID& id, int32_t type, const std::vector<uint8_t>& payload) {
  Segment s;
  s.id = id;
  s.type = type;
  s.payload = payload;
  s.attributes = static_cast<uint32_t>(type) << 24;  // the segment type in the top byte
  return AddSegment(s);
}

int JTFileWriter::AddCompressedSegment(const _GUID& id, int32_t type, const std::vector<uint8_t>& elements,
                                       bool lzma) {
  return AddRawSegment(id, type, testjt::CompressedData(elements, lzma ? testjt::Codec::Xz : testjt::Codec::Zlib));
}

JTFileWriter& JTFileWriter::AddTOCRecord(const TOCRecord& record) {
  records_.push_back(record);
  return *this;
}

JTFileWriter& JTFileWriter::AppendBytes(const std::vector<uint8_t>& bytes) {
  tail_.insert(tail_.end(), bytes.begin(), bytes.end());
  return *this;
}

// A segment with inTOC false still has its bytes written but takes no entry. Loose records do
// count, so adding one moves every segment by one entry size.
size_t JTFileWriter::tocEntryCount() const {
  size_t n = records_.size();
  for (const Segment& s : segments_) n += s.inTOC ? 1 : 0;
  return n;
}

// With layout 9, two listed segments and a first payload of 10 bytes, segment 0 starts at 105 + 4
// + 2 * 28 = 165 and segment 1 at 165 + 24 + 10 = 199. An index past the end gives the end of the
// last segment.
uint64_t JTFileWriter::SegmentOffset(int index) const {
  uint64_t at = TOCStart() + 4 + tocEntryCount() * TOCEntrySize();
  for (int i = 0; i < index && i < static_cast<int>(segments_.size()); ++i) at += 24 + segments_[i].payload.size();
  return at;
}

void JTFileWriter::putGuid(ByteWriter& w, const _GUID& g) const {
  w.u32(g.Data1).u16(g.Data2).u16(g.Data3);
  for (uint8_t b : g.Data4) w.u8(b);
}

_GUID JTFileWriter::Guid(uint32_t d1, uint16_t d2, uint16_t d3, uint64_t d4) {
  _GUID g;
  g.Data1 = d1;
  g.Data2 = d2;
  g.Data3 = d3;
  for (int i = 0; i < 8; ++i) g.Data4[i] = static_cast<uint8_t>(d4 >> (8 * (7 - i)));
  return g;
}

std::vector<uint8_t> JTFileWriter::Build() const {
  const bool wide = layoutMajor_ >= 10;
  // Any byte-order value other than 1 is written little-endian.
  ByteWriter w(byteOrder_ != 1);

  // Header.
  w.raw(versionText_);
  w.u8(byteOrder_);
  w.i32(reserved_);
  // The override changes only this header field; the table itself still follows the header
  // directly.
  const int64_t tocOffset = tocOffset_ ? *tocOffset_ : static_cast<int64_t>(TOCStart());
  if (wide)
    w.i64(tocOffset);
  else
    w.i32(static_cast<int32_t>(tocOffset));
  putGuid(w, lsgId_);

  // Table of contents.
  w.i32(tocCount_ ? *tocCount_ : static_cast<int32_t>(tocEntryCount()));
  auto putEntry = [&](const _GUID& id, int64_t offset, int32_t length, uint32_t attributes) {
    putGuid(w, id);
    if (wide)
      w.i64(offset);
    else
      w.i32(static_cast<int32_t>(offset));
    w.i32(length);
    w.u32(attributes);
  };
  for (size_t i = 0; i < segments_.size(); ++i) {
    const Segment& s = segments_[i];
    if (!s.inTOC) continue;
    const uint32_t length = s.tocLength ? *s.tocLength : static_cast<uint32_t>(24 + s.payload.size());
    putEntry(s.id, static_cast<int64_t>(SegmentOffset(static_cast<int>(i))), static_cast<int32_t>(length), s.attributes);
  }
  for (const TOCRecord& r : records_) putEntry(r.id, r.offset, r.length, r.attributes);

  // Segments.
  for (const Segment& s : segments_) {
    putGuid(w, s.id);
    w.i32(s.type);
    w.i32(s.declaredLength ? *s.declaredLength : static_cast<int32_t>(24 + s.payload.size()));
    w.raw(s.payload);
  }
  w.raw(tail_);

  std::vector<uint8_t> out = w.bytes();
  // The cut comes last, so it also covers appended bytes, and it can only shorten the file.
  if (truncate_ && *truncate_ < out.size()) out.resize(*truncate_);
  return out;
}

// The caller owns the returned block. A null size is allowed.
unsigned char* JTFileWriter::BuildAlloc(int* size) const {
  std::vector<uint8_t> bytes = Build();
  unsigned char* p = static_cast<unsigned char*>(JTMemoryAlloc(bytes.size()));
  if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
  if (size) *size = static_cast<int>(bytes.size());
  return p;
}

bool JTFileWriter::WriteFile(const std::string& path) const {
  std::vector<uint8_t> bytes = Build();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Closing comes first in the expression, so the file is closed even after a failed write, and a
  // failure on the final flush is reported too.
  return std::fclose(f) == 0 && ok;
}
