/*
 * Builds small JT files in memory and checks how their table of contents is read. The table-driven
 * test sends each file through every reader kind and compares the result code, the sorted and
 * widened entries and the offset of the LSG segment. Entries are sorted by offset, and a length
 * shorter than the gap to the next entry is raised to that gap. The remaining tests cover the
 * limits set by the file size, a failed read, and reading the table without its header.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "JTFileWriter.h"
#include "JTHeaderReading.h"
#include "TestReaders.h"
#include "ZUNOJTHeader.h"
#include "ZUNOJTReaderFile.h"
#include "ZUNOJTReaderMemory.h"
#include "ZUNOJTResultCodes.h"
#include "ZUNOJTTocSegment.h"

namespace {
// Segment GUIDs are told apart by their first field.
_GUID tag(uint32_t t) { return JTFileWriter::Guid(t, 0x1111, 0x2222, 0x0123456789abcdefull); }
// Records with this tag carry the GUID that the header names as the LSG segment, which is how the
// table finds the LSG offset.
constexpr uint32_t kLSGTag = 99;

// Signed, as the values go into the file, so that a case can store a negative offset. Out is
// unsigned, as the table holds them.
struct Rec { uint32_t tag; int64_t offset; int32_t length; };
struct Out { uint32_t tag; uint64_t offset; uint32_t length; };

struct TocCase {
  const char* name;
  int major;
  std::vector<Rec> records;  // in file order
  size_t fileSize;           // padded with zeros to this size; 0: no padding
  // When absent, the writer's own count stands. A value replaces just the number in the file, not
  // the records, so the two can disagree.
  std::optional<int32_t> count;
  std::optional<int64_t> tocOffset;  // absolute
  // Measured from the end of the padded file, so a case can leave exactly 3 or 4 bytes for the
  // count, which itself needs 4.
  uint64_t tocOffsetFromEnd;         // > 0: offset = file size - this
  uint32_t result;
  std::vector<Out> sorted;          // expected, when a table is held
  std::optional<uint64_t> lsg;      // nullopt: no entry carries the LSG GUID
};

std::ostream& operator<<(std::ostream& os, const TocCase& c) { return os << c.name; }

// Offsets are stored unsigned, so a 32-bit -8 from the file turns into this very large value and
// sorts behind all real offsets.
constexpr uint64_t kNegative8 = 0xFFFFFFFFFFFFFFF8ull;  // -8 sign-extended

// In widened_to_gap the first entry starts at 400 and the next at 900, so its length grows from
// 100 to 500. The last entry has no successor and keeps its own length. A count of zero or below
// gives an empty table and success, while a count that needs more bytes than the file has fails.
const TocCase kTocCases[] = {
    {"sorted_by_offset", 9, {{1, 1000, 10}, {2, 400, 10}}, 2000, {}, {}, 0, jt::kOk, {{2, 400, 600}, {1, 1000, 10}}, {}},
    {"widened_to_gap", 9, {{1, 400, 100}, {2, 900, 5}}, 2000, {}, {}, 0, jt::kOk, {{1, 400, 500}, {2, 900, 5}}, {}},
    {"longer_than_gap_kept", 9, {{1, 400, 600}, {2, 900, 5}}, 2000, {}, {}, 0, jt::kOk, {{1, 400, 600}, {2, 900, 5}}, {}},
    // Equal offsets keep file order; the first keeps its length (gap 0).
    {"equal_offsets", 9, {{1, 400, 50}, {2, 400, 70}, {3, 300, 1}}, 2000, {}, {}, 0, jt::kOk,
     {{3, 300, 100}, {1, 400, 50}, {2, 400, 70}}, {}},
    // Sign-extended, so it sorts last; the gap before it is taken on the low 32 bits.
    {"negative_offset_sorts_last", 9, {{1, -8, 10}, {2, 500, 10}}, 2000, {}, {}, 0, jt::kOk,
     {{2, 500, 0xFFFFFFF8u - 500u}, {1, kNegative8, 10}}, {}},
    {"later_lsg_in_file_order_wins", 9, {{kLSGTag, 600, 10}, {2, 200, 10}, {kLSGTag, 300, 10}}, 2000, {}, {}, 0, jt::kOk,
     {{2, 200, 100}, {kLSGTag, 300, 300}, {kLSGTag, 600, 10}}, 300},
    // 32-byte entries with 64-bit offsets; the gap of the low 32 bits is 0.
    {"jt10_wide_offsets", 10, {{1, 0x100000190, 10}, {2, 0x190, 16}, {kLSGTag, 0x180, 4}}, 2000, {}, {}, 0, jt::kOk,
     {{kLSGTag, 0x180, 16}, {2, 0x190, 16}, {1, 0x100000190, 10}}, 0x180},
    {"count_zero", 9, {{1, 400, 10}}, 2000, 0, {}, 0, jt::kOk, {}, {}},
    {"count_negative", 10, {{1, 400, 10}}, 2000, -5, {}, 0, jt::kOk, {}, {}},
    {"count_fills_file_exactly", 9, {{1, 1000, 10}, {2, 400, 10}}, 0, 2, {}, 0, jt::kOk, {{2, 400, 600}, {1, 1000, 10}}, {}},
    {"count_one_too_many", 9, {{1, 1000, 10}, {2, 400, 10}}, 0, 3, {}, 0, jt::kFailure, {}, {}},
    {"count_huge", 10, {{1, 400, 10}}, 2000, INT_MAX, {}, 0, jt::kFailure, {}, {}},
    {"toc_offset_negative", 9, {{1, 400, 10}}, 2000, {}, -1, 0, jt::kFailure, {}, {}},
    {"toc_offset_huge", 10, {{1, 400, 10}}, 2000, {}, INT64_MAX, 0, jt::kFailure, {}, {}},
    {"toc_offset_no_room_for_count", 9, {{1, 400, 10}}, 2000, {}, {}, 3, jt::kFailure, {}, {}},
    {"toc_offset_count_at_end", 9, {{1, 400, 10}}, 2000, {}, {}, 4, jt::kOk, {}, {}},  // zero padding: count 0
};

class TocTable : public testing::TestWithParam<TocCase> {};

TEST_P(TocTable, EntriesLsgAndResult) {
  const TocCase& c = GetParam();
  JTFileWriter w(c.major, 0);
  w.SetLSGSegmentId(tag(kLSGTag));
  for (const Rec& r : c.records) w.AddTOCRecord({tag(r.tag), r.offset, r.length, 0x04000000});
  if (c.count) w.SetTOCCount(*c.count);
  // Built once to learn the natural size, then padded, then measured again. The table offset is
  // set last because some cases derive it from the final size.
  const size_t base = w.Build().size();
  if (c.fileSize > base) w.AppendBytes(std::vector<uint8_t>(c.fileSize - base, 0));
  const size_t size = w.Build().size();
  if (c.tocOffset) w.SetTOCOffset(*c.tocOffset);
  if (c.tocOffsetFromEnd) w.SetTOCOffset(static_cast<int64_t>(size - c.tocOffsetFromEnd));

  const std::vector<uint8_t> bytes = w.Build();
  for (ReaderKind kind : kReaderKinds) {
    SCOPED_TRACE(ReaderKindName(kind));
    auto t = OpenTestReader(kind, bytes);
    ASSERT_NE(t, nullptr);
    ZUNOJTReader* reader = t->get();
    HeaderInfo info;
    // The file reader has its own method for this step and the other kinds use the free function;
    // both must give the same result.
    const ZUNOResult result = t->file() ? t->file()->ReadHeaderAndTOCEntry(info) : jt::ReadHeaderAndTOC(reader, info);
    EXPECT_EQ(result.GetCode(), c.result);
    const ZUNOJTTocSegment* toc = reader->GetTocHandle().get();
    if (c.result != jt::kOk) {
      // After a failure the reader must hold no table at all, not a partly filled one.
      EXPECT_EQ(toc, nullptr);
      continue;
    }
    ASSERT_NE(toc, nullptr);
    // The end position is predictable only if the table lies where the writer put it, so cases
    // that move the offset skip this check.
    if (!c.tocOffset && !c.tocOffsetFromEnd) {
      const int read = c.count ? (*c.count > 0 ? *c.count : 0) : static_cast<int>(c.records.size());
      // The reader stops right behind the last entry: 4 bytes of count plus 28 bytes for each
      // entry before major version 10, or 32 from then on. Two entries in a version 9 file take 60
      // bytes.
      EXPECT_EQ(reader->Tell(), w.TOCStart() + 4 + read * (c.major < 10 ? 28u : 32u));
    }
    ASSERT_EQ(toc->GetEntryCount(), static_cast<int>(c.sorted.size()));
    for (size_t i = 0; i < c.sorted.size(); ++i) {
      SCOPED_TRACE(i);
      const TOCEntry& e = toc->GetEntries()[static_cast<int>(i)];
      EXPECT_EQ(e.segmentId, tag(c.sorted[i].tag));
      EXPECT_EQ(e.segmentOffset, c.sorted[i].offset);
      EXPECT_EQ(e.segmentLength, c.sorted[i].length);
      EXPECT_EQ(e.segmentAttributes, 0x04000000u);
    }
    EXPECT_EQ(toc->HasLSGOffset(), c.lsg.has_value());
    EXPECT_EQ(toc->GetLSGOffset(), c.lsg ? *c.lsg : ZUNOJTTocSegment::kNoLSGOffset);
    EXPECT_EQ(toc->GetFileSize(), size);
  }
}

INSTANTIATE_TEST_SUITE_P(Toc, TocTable, testing::ValuesIn(kTocCases),
                         [](const testing::TestParamInfo<TocCase>& i) { return std::string(i.param.name); });

// Users bound each entry by the file: min(widened length, size - offset), and
// an entry needs room for its 24-byte segment header.
TEST(Toc, EntriesBoundedByFileSize) {
  // The file is padded to exactly this size, so each offset below is a chosen distance from its
  // end.
  constexpr int64_t S = 1000;
  JTFileWriter w(9, 5);
  w.AddTOCRecord({tag(1), 200, 10, 0})
      .AddTOCRecord({tag(2), S - 30, 100, 0})
      .AddTOCRecord({tag(3), S - 24, 1, 0})
      .AddTOCRecord({tag(4), S - 20, 5, 0})
      .AddTOCRecord({tag(5), S + 5, 1, 0});
  w.AppendBytes(std::vector<uint8_t>(S - w.Build().size(), 0));
  auto reader = MemReader(w.Build(), -1);
  HeaderInfo info;
  ASSERT_EQ(jt::ReadHeaderAndTOC(reader.get(), info), jt::kOk);
  const ZUNOJTTocSegment* toc = reader->GetTocHandle().get();
  ASSERT_NE(toc, nullptr);
  ASSERT_EQ(toc->GetFileSize(), static_cast<uint64_t>(S));

  // The fourth entry starts at 980 and the fifth at 1005, so its length widens from 5 to 25. Only
  // 20 bytes remain in the file, fewer than the 24 of a segment header, so it is not usable. The
  // third has exactly 24 bytes left, yet its gap is 4, and it still counts as usable.
  struct Expect { uint32_t widened; uint64_t bounded; bool usable; } expect[] = {
      {S - 30 - 200, S - 30 - 200, true},  // widened to the gap, inside the file
      {100, 30, true},                     // cut at the end of the file
      {4, 4, true},                        // exactly room for the segment header
      {25, 20, false},                     // no room for the segment header
      {1, 0, false},                       // past the end
  };
  ASSERT_EQ(toc->GetEntryCount(), 5);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(toc->GetEntries()[i].segmentLength, expect[i].widened);
    EXPECT_EQ(toc->GetBoundedLength(i), expect[i].bounded);
    EXPECT_EQ(toc->IsEntryUsable(i), expect[i].usable);
  }
  // An index past the end has a bounded length of 0, and a negative index is simply not usable;
  // neither is an error.
  EXPECT_EQ(toc->GetBoundedLength(5), 0u);
  EXPECT_FALSE(toc->IsEntryUsable(-1));

  ZUNOJTTocSegment copy(*toc);
  EXPECT_EQ(copy.GetEntryCount(), 5);
  // The bound of 30 depends on the file size and not just on the entry, so this shows that a copy
  // carries the file size along.
  EXPECT_EQ(copy.GetBoundedLength(1), 30u);
}

// Reading without a reader fails before anything is cleared, so the entry put in beforehand is
// still there.
TEST(Toc, NoReaderLeavesTableUnchanged) {
  ZUNODynamicArray<TOCEntry> entries;
  entries.Add(TOCEntry{tag(1), 7, 8, 9});
  ZUNOJTTocSegment toc(entries);
  EXPECT_EQ(toc.Read(nullptr), jt::kFailure);
  ASSERT_EQ(toc.GetEntryCount(), 1);
  EXPECT_EQ(toc.GetEntries()[0].segmentOffset, 7u);
  EXPECT_FALSE(toc.HasLSGOffset());
  EXPECT_EQ(toc.GetFileSize(), ZUNOJTTocSegment::kUnknownFileSize);
  // With the file size unknown there is no end to cut at, so the entry's own length is returned.
  EXPECT_EQ(toc.GetBoundedLength(0), 8u);

  ZUNOJTToc record(toc.GetEntries()[0]);
  ZUNOJTToc assigned;
  assigned = record;
  EXPECT_EQ(assigned.segmentId, tag(1));
  EXPECT_EQ(assigned.segmentOffset, 7u);
  EXPECT_EQ(assigned.segmentLength, 8u);
  EXPECT_EQ(assigned.segmentAttributes, 9u);
}

// The table reads at the reader's position; without a header no entry is the LSG.
TEST(Toc, ReadsAtCurrentPositionWithoutHeader) {
  JTFileWriter w(10, 0);
  w.AddTOCRecord({tag(kLSGTag), 300, 10, 0}).AddTOCRecord({tag(2), 200, 10, 0});
  auto reader = MemReader(w.Build(), 10);
  // Read does not look for the table itself. The caller has to stand on the count field first.
  reader->Seek(w.TOCStart());
  ZUNOJTTocSegment toc;
  EXPECT_EQ(toc.Read(reader.get()), jt::kOk);
  EXPECT_EQ(reader->Tell(), w.TOCStart() + 4 + 2 * 32);
  ASSERT_EQ(toc.GetEntryCount(), 2);
  // The record written second has the lower offset, so sorting puts it first.
  EXPECT_EQ(toc.GetEntries()[0].segmentOffset, 200u);
  EXPECT_FALSE(toc.HasLSGOffset());
}
}  // namespace
