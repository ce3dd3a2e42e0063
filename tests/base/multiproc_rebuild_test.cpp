// A child document rebuilt from a multi-process snapshot: what the parent's
// reader adds to the snapshot, what the child's reader installs from it, the
// document side, and a round trip over sample files in one process.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "JTFileWriter.h"
#include "ReaderFileAccess.h"
#include "Samples.h"
#include "TempDir.h"
#include "ZUNOEvents.h"
#include "ZUNOJTBaseNodeData.h"
#include "ZUNOJTData.h"
#include "ZUNOJTDocument.h"
#include "ZUNOJTLSGData.h"
#include "ZUNOJTMetaData.h"
#include "ZUNOJTMultiProcStruct.h"
#include "ZUNOJTOptions.h"
#include "ZUNOJTReaderFile.h"
#include "ZUNOJTReaderMemory.h"
#include "ZUNOJTResultCodes.h"
#include "ZUNOJTShapeAttributes.h"
#include "ZUNOJTTocSegment.h"
#include "ZUNOJTTools.h"
#include "ZUNOOption.h"
#include "ZUNORepresentation.h"
#include "ZUNOJTShapeLOD.h"

namespace {

// The first argument becomes Data1, which the type checks below use as a map key (0x11, 0x22,
// 0x33), so these values must stay distinct. kOther and kUnknown are left out of
// KnowThreeSegments; a test that wants kOther in a reader adds it itself.
const _GUID kBrep = JTFileWriter::Guid(0x11, 1, 1, 0x0101010101010101ull);
const _GUID kShape = JTFileWriter::Guid(0x22, 2, 2, 0x0202020202020202ull);
const _GUID kMeta = JTFileWriter::Guid(0x33, 3, 3, 0x0303030303030303ull);
const _GUID kOther = JTFileWriter::Guid(0x44, 4, 4, 0x0404040404040404ull);
const _GUID kUnknown = JTFileWriter::Guid(0x99, 9, 9, 0x0909090909090909ull);

ZUNOString Text(const std::string& s) { return ZUNOString::FromUTF8(s); }

// Arguments follow the field order of TOCEntry because the entry is brace-initialised by position:
// GUID, offset, length, attributes.
TOCEntry Entry(const _GUID& id, uint64_t offset, uint32_t length, uint32_t attributes) {
  return TOCEntry{id, offset, length, attributes};
}

// Forces the child-process flag for one scope.
struct ChildProcess {
  // The destructor sets the flag to false instead of restoring the earlier value, so an inner
  // scope that ends would also switch off an outer one. Do not nest these.
  explicit ChildProcess(bool on) { ZUNOMProcSystemBase::SetChildProcess(on); }
  ~ChildProcess() { ZUNOMProcSystemBase::SetChildProcess(false); }
};

// The child-process flag, the options and the event recorder are reached through static calls and
// outlive a test. TearDown puts them back, and it runs even when an ASSERT leaves the test body
// early.
class MultiProc : public ::testing::Test {
protected:
  void SetUp() override { ZUNOEventRecorder::Clear(); }
  void TearDown() override {
    ZUNOMProcSystemBase::SetChildProcess(false);
    ZUNOJTOptions::ResetForTest();
    ZUNOEventRecorder::Clear();
  }

  // Writes a JT 9.5 file of raw segments (all shape-LOD type 6 unless told).
  std::string WriteFile(const std::string& name, const std::vector<std::pair<_GUID, int>>& segments,
                        JTFileWriter writer = JTFileWriter(9, 5)) {
    // The writer is a by-value parameter, so segments added here do not show up in the caller's
    // copy. Segments are added in list order, and tests rely on that for table positions: {kBrep,
    // kShape} gives kShape index 1. The 16 payload bytes are filler.
    for (const auto& s : segments) writer.AddRawSegment(s.first, s.second, std::vector<uint8_t>(16, 0xAB));
    std::filesystem::path p = dir_.write(name, writer.Build());
    return p.string();
  }

  // Holds the files made by WriteFile. It also supplies the paths meant to fail: the folder itself
  // and a missing.jt that is not written.
  TempDir dir_;
};

// --- getJTReaderData --------------------------------------------------------

// A reader that knows three segments by hand: the B-rep (entry 0, type 2), a
// shape (entry 1, type 6) and a meta-data segment (entry 2, type 4); one part
// name, and meta-data records of the B-rep (twice) and of the meta-data segment.
void KnowThreeSegments(ZUNOJTReaderFile& reader) {
  // The new table passes to the reader's handle below, and the test does not delete it. The
  // entries adjoin (100 + 40 = 140, 140 + 50 = 190), so an offset alone tells which entry was
  // copied.
  ZUNOJTTocSegment* toc = new ZUNOJTTocSegment();
  toc->GetEntries().Add(Entry(kBrep, 100, 40, 0x01));
  toc->GetEntries().Add(Entry(kShape, 140, 50, 0x02));
  toc->GetEntries().Add(Entry(kMeta, 190, 60, 0x03));
  reader.GetTocHandle() = ZUNOJTTocSegmentHandle(toc);
  // These indexes must match the order of the Add calls above, since the index map is separate
  // from the table and nothing here ties the two together. The type map is a third, independent
  // record of the same GUIDs.
  ZUNOJTReaderFileTestAccess::SegmentTocIndex(reader).Insert(kBrep, 0);
  ZUNOJTReaderFileTestAccess::SegmentTocIndex(reader).Insert(kShape, 1);
  ZUNOJTReaderFileTestAccess::SegmentTocIndex(reader).Insert(kMeta, 2);
  ZUNOJTReaderFileTestAccess::SegmentTypes(reader).Insert(kBrep, 2);
  ZUNOJTReaderFileTestAccess::SegmentTypes(reader).Insert(kShape, 6);
  ZUNOJTReaderFileTestAccess::SegmentTypes(reader).Insert(kMeta, 4);
  ZUNOString part = Text("bolt");
  ZUNODynamicArray<_GUID> shapes{kShape};
  reader.AddToPnameGUIDMap(part, shapes);
  // The record offsets are unrelated to the table's offsets. The two kBrep records stand on either
  // side of the kMeta one, so a correct filter on the B-rep gives 500 and 700 in that order.
  ZUNOJTReaderFileTestAccess::MetaDataSegments(reader) = {{500, kBrep}, {600, kMeta}, {700, kBrep}};
}

// The cases show what drives each part of the copy. Entries and types come from all three GUID
// sources, while part names and meta-data records depend on the B-rep list alone.
TEST_F(MultiProc, ReaderDataAddsWhatTheReaderKnowsOfTheNamedSegments) {
  struct Case {
    const char* name;
    std::vector<_GUID> breps;
    std::vector<std::vector<_GUID>> shapes;
    std::vector<_GUID> metaPairs;
    // B-rep entries come first, then those of the shape lists, then those of the meta-data pairs.
    // With kBrep in both of the first two sources the result is 100, 100, 140: repeated GUIDs
    // repeat their entry.
    std::vector<uint64_t> entryOffsets;  // of the copied entries, in order
    std::map<int, int> types;            // by the first byte of the GUID: segment type
    // True as soon as the B-rep list has an element, even one the reader does not know: the
    // kUnknown case still receives the whole name map.
    bool partNames;
    // Records are chosen by B-rep GUID. The first case names kMeta in its pairs and still expects
    // no record, although the reader holds one at 500 + 100 = 600 for it.
    std::vector<uint64_t> recordOffsets;
  } cases[] = {
      {"no B-reps: entries and types only", {}, {{kShape}}, {kMeta}, {140, 190}, {{0x22, 6}, {0x33, 4}}, false, {}},
      {"B-rep also a shape: entry twice, type once",
       {kBrep},
       {{kBrep, kShape}},
       {},
       {100, 100, 140},
       {{0x11, 2}, {0x22, 6}},
       true,
       {500, 700}},
      {"unknown GUIDs add nothing", {kUnknown}, {{kUnknown}}, {kUnknown}, {}, {}, true, {}},
      {"nothing named", {}, {}, {}, {}, {}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reader has an empty file handle. What getJTReaderData copies here comes from the tables
    // filled by hand, so no JT file is needed.
    ZUNOJTReaderFile reader(ZUNOFileHandle(), false, true);
    KnowThreeSegments(reader);
    ZUNOJTMultiProcStruct snapshot;
    for (const _GUID& g : c.breps) snapshot.GetBrepSegmentIDs().Add(g);
    snapshot.GetShapeGUIDLists() = c.shapes;
    for (const _GUID& g : c.metaPairs) snapshot.GetMetaDataGUIDsVsName().push_back({g, Text("m")});
    // The node pointer goes in null and must come back null; the snapshot carries the results.
    ZUNOJTBaseNodeData* root = nullptr;
    reader.getJTReaderData(root, snapshot);

    EXPECT_EQ(root, nullptr);
    // An ASSERT, because the loop below indexes the copied entries and would run past the end if
    // fewer had arrived.
    ASSERT_EQ(snapshot.GetTocEntries().GetSize(), static_cast<int>(c.entryOffsets.size()));
    for (size_t i = 0; i < c.entryOffsets.size(); ++i) {
      const ZUNOJTToc& e = snapshot.GetTocEntries()[static_cast<int>(i)];
      EXPECT_EQ(e.segmentOffset, c.entryOffsets[i]);
      // The fixture's entries are 100/40/1, 140/50/2 and 190/60/3.
      EXPECT_EQ(e.segmentLength, e.segmentOffset == 100 ? 40u : e.segmentOffset == 140 ? 50u : 60u);
      EXPECT_EQ(e.segmentAttributes, e.segmentOffset == 100 ? 1u : e.segmentOffset == 140 ? 2u : 3u);
    }
    // Copying into an ordered map makes the comparison independent of the order in which ForEach
    // visits the entries.
    std::map<int, int> types;
    snapshot.GetSegmentTypes().ForEach([&types](const _GUID& g, int t) { types[static_cast<int>(g.Data1)] = t; });
    EXPECT_EQ(types, c.types);
    ZUNODynamicArray<_GUID> named;
    EXPECT_EQ(snapshot.GetPartNameMap().Find(Text("bolt"), named), c.partNames);
    if (c.partNames) {
      EXPECT_TRUE(named == ZUNODynamicArray<_GUID>{kShape});
    }
    std::vector<uint64_t> records;
    for (const auto& r : snapshot.GetMetaDataSegments()) records.push_back(r.offset);
    EXPECT_EQ(records, c.recordOffsets);
  }
}

// Both calls use one snapshot holding one shape GUID. The entry at offset 140 is therefore added
// twice, while the type map stays at one element. A caller that wants one entry for a GUID has to
// start from an empty snapshot.
TEST_F(MultiProc, ReaderDataAppendsToWhatTheSnapshotHolds) {
  ZUNOJTReaderFile reader(ZUNOFileHandle(), false, true);
  KnowThreeSegments(reader);
  ZUNOJTMultiProcStruct snapshot;
  snapshot.GetShapeGUIDLists() = {{kShape}};
  ZUNOJTBaseNodeData* root = nullptr;
  reader.getJTReaderData(root, snapshot);
  reader.getJTReaderData(root, snapshot);
  // No test for entries already present; a type already present keeps its first value.
  ASSERT_EQ(snapshot.GetTocEntries().GetSize(), 2);
  EXPECT_EQ(snapshot.GetTocEntries()[1].segmentOffset, 140u);
  EXPECT_EQ(snapshot.GetSegmentTypes().GetSize(), 1);
}

// Index 7 lies outside the three-entry table, so no entry may be copied. The type lookup is
// independent of that check: kOther's type still reaches the snapshot, hence a type count of 1
// with an entry count of 0.
TEST_F(MultiProc, ReaderDataSkipsAnIndexTheTableDoesNotHold) {
  ZUNOJTReaderFile reader(ZUNOFileHandle(), false, true);
  KnowThreeSegments(reader);
  ZUNOJTReaderFileTestAccess::SegmentTocIndex(reader).Insert(kOther, 7);
  ZUNOJTReaderFileTestAccess::SegmentTypes(reader).Insert(kOther, 6);
  ZUNOJTMultiProcStruct snapshot;
  snapshot.GetShapeGUIDLists() = {{kOther}};
  ZUNOJTBaseNodeData* root = nullptr;
  reader.getJTReaderData(root, snapshot);
  EXPECT_EQ(snapshot.GetTocEntries().GetSize(), 0);
  EXPECT_EQ(snapshot.GetSegmentTypes().GetSize(), 1);

  ZUNOJTReaderFile bare(ZUNOFileHandle(), false, true);  // indexed, but no table at all
  ZUNOJTReaderFileTestAccess::SegmentTocIndex(bare).Insert(kOther, 0);
  // The same snapshot is reused. Its entry count was 0 before this call, so a count of 0
  // afterwards means the reader without a table added nothing.
  bare.getJTReaderData(root, snapshot);
  EXPECT_EQ(snapshot.GetTocEntries().GetSize(), 0);
}

// --- setJTReaderData --------------------------------------------------------

std::unique_ptr<ZUNOJTReaderFile> ReaderOn(const std::string& path) {
  // Creating the reader does not load a table of contents. A test has to call Parse or
  // setJTReaderData before it looks up segments.
  return std::make_unique<ZUNOJTReaderFile>(ZUNOFileHandle(new ZUNOFile(ZUNOFilePath(Text(path)))), false, true);
}

std::unique_ptr<ZUNOJTData> ModelFor(const std::string& path) {
  auto model = std::make_unique<ZUNOJTData>(true, false, true);
  // The path is put in the header record because setJTReaderData takes the file to read from the
  // model, as the test with a reader on another file shows.
  model->GetHeaderInfo().fileName = Text(path);
  return model;
}

TEST_F(MultiProc, InstalledEntriesAreIndexedAfterThoseAlreadyThere) {
  const std::string path = WriteFile("two.jt", {{kBrep, 2}, {kShape, 6}});
  auto reader = ReaderOn(path);
  auto model = ModelFor(path);
  // Parsing first gives the table two entries, at 0 and 1, so the three snapshot entries land at
  // 2, 3 and 4. Without it the test could not tell appending from replacing.
  ASSERT_EQ(reader->Parse(model.get()).GetCode(), jt::kOk);
  ASSERT_EQ(reader->GetTocHandle()->GetEntryCount(), 2);

  ZUNOJTMultiProcStruct snapshot;
  snapshot.GetTocEntries().Add(ZUNOJTToc(Entry(kMeta, 0x40, 24, 0)));
  snapshot.GetTocEntries().Add(ZUNOJTToc(Entry(kShape, 0x50, 24, 0)));   // already indexed as 1
  // The offset 1 << 30 is 1073741824, far past the end of the small file. Such an entry is still
  // appended and indexed as 4, but it is unusable and its bounded length is 0.
  snapshot.GetTocEntries().Add(ZUNOJTToc(Entry(kOther, 1u << 30, 24, 0)));  // beyond the file
  ASSERT_EQ(reader->setJTReaderData(&snapshot, model.get()).GetCode(), jt::kOk);

  const ZUNOJTTocSegment* toc = reader->GetTocHandle().get();
  // Two parsed entries plus three from the snapshot. The second kShape entry takes position 3 in
  // the table, yet the lookup keeps answering 1 because the first index for a GUID wins.
  ASSERT_EQ(toc->GetEntryCount(), 5);
  int index = -1;
  EXPECT_TRUE(reader->GetSegmentTocIndex(kMeta, index));
  EXPECT_EQ(index, 2);
  EXPECT_TRUE(reader->GetSegmentTocIndex(kShape, index));
  EXPECT_EQ(index, 1);
  EXPECT_TRUE(reader->GetSegmentTocIndex(kOther, index));
  EXPECT_EQ(index, 4);
  EXPECT_EQ(toc->GetEntries()[2].segmentOffset, 0x40u);
  // The table is bounded by the file it now reads from.
  EXPECT_EQ(toc->GetFileSize(), std::filesystem::file_size(path));
  EXPECT_FALSE(toc->IsEntryUsable(4));
  EXPECT_EQ(toc->GetBoundedLength(4), 0u);
}

// Matching ignores case but needs the plural name: "INCHES" gives 8, "Inch" gives 0. Names outside
// the recognised set, such as "Yards", and an empty name also give 0 without making the install
// fail.
TEST_F(MultiProc, UnitNamesGiveTheirCodes) {
  const std::string path = WriteFile("unit.jt", {{kShape, 6}});
  struct Case {
    const char* unit;
    int code;
  } cases[] = {{"Inches", 8},      {"INCHES", 8},     {"inches", 8}, {"Millimeters", 4}, {"centimeters", 5},
               {"METERS", 7},      {"Feet", 9},       {"Yards", 0},  {"", 0},            {"Inch", 0},
               {"Kilometers", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    auto reader = ReaderOn(path);
    auto model = ModelFor(path);
    // The model starts with a real unit, so the cases that expect 0 show that an unrecognised name
    // overwrites the old unit instead of leaving it.
    ZUNOUnit before = ZUNOUnitFoot;
    model->SetUnit(before);
    ZUNOJTMultiProcStruct snapshot;
    snapshot.SetUnitName(Text(c.unit));
    ASSERT_EQ(reader->setJTReaderData(&snapshot, model.get()).GetCode(), jt::kOk);
    // Preset to a unit that no case expects, so a GetUnit that wrote nothing would be noticed.
    ZUNOUnit unit = ZUNOUnitMile;
    model->GetUnit(unit);
    EXPECT_EQ(static_cast<int>(unit), c.code);
    // The name is kept as given (no singular form).
    EXPECT_TRUE(model->GetHeaderInfo().units == Text(c.unit));
  }
}

TEST_F(MultiProc, InstallTakesTheMapsListsAndShapeGuids) {
  const std::string path = WriteFile("maps.jt", {{kShape, 6}});
  auto reader = ReaderOn(path);
  auto model = ModelFor(path);
  // What the reader held before: replaced, appended to or released.
  ZUNOJTReaderFileTestAccess::SegmentTypes(*reader).Insert(kUnknown, 1);
  ZUNOString oldName = Text("old");
  ZUNODynamicArray<_GUID> oldShapes{kUnknown};
  reader->AddToPnameGUIDMap(oldName, oldShapes);
  ZUNOJTReaderFileTestAccess::MetaDataSegments(*reader) = {{10, kUnknown}};
  ZUNOJTReaderFileTestAccess::ShapeLODGuids(*reader) = {kUnknown};
  ZUNOJTReaderFileTestAccess::TocIndexToGuid(*reader)[0] = kUnknown;
  // The eight bytes go to the memory reader, and that reader goes into the table of loaded
  // segments. The test frees neither; the install is expected to empty the table.
  unsigned char* bytes = static_cast<unsigned char*>(JTMemoryAlloc(8));
  ZUNOJTReaderFileTestAccess::LoadedSegments(*reader).Insert(kUnknown, {new ZUNOJTReaderMemory(bytes, 8, 9, 5), 0});

  ZUNOJTMultiProcStruct snapshot;
  snapshot.GetSegmentTypes().Insert(kBrep, 2);
  snapshot.GetSegmentTypes().Insert(kShape, 6);
  snapshot.GetPartNameMap().Insert(Text("bolt"), ZUNODynamicArray<_GUID>{kShape, kOther});
  // Offsets 30 and 20 are deliberately out of order, so the later check shows that records keep
  // the snapshot's order and are not sorted.
  snapshot.GetMetaDataSegments() = {{30, kBrep}, {20, kBrep}};
  snapshot.GetShapeGUIDLists() = {{kShape, kOther}, {kShape}};
  ASSERT_EQ(reader->setJTReaderData(&snapshot, model.get()).GetCode(), jt::kOk);

  int type = 0;
  // The type map is replaced, not merged: the two snapshot types remain and the earlier kUnknown
  // type is gone.
  EXPECT_EQ(ZUNOJTReaderFileTestAccess::SegmentTypes(*reader).GetSize(), 2);
  EXPECT_TRUE(reader->GetSegmentType(kShape, type));
  EXPECT_EQ(type, 6);
  EXPECT_FALSE(reader->GetSegmentType(kUnknown, type));
  ZUNODynamicArray<_GUID> named;
  reader->GetGUIDFromPName(Text("bolt"), named);
  EXPECT_TRUE(named == (ZUNODynamicArray<_GUID>{kShape, kOther}));
  ZUNODynamicArray<_GUID> gone;
  // The name map is replaced as well, so a name known before the install yields an empty list.
  reader->GetGUIDFromPName(oldName, gone);
  EXPECT_TRUE(gone.IsEmpty());
  std::vector<uint64_t> records;
  for (const auto& r : reader->GetMetaDataSegments()) records.push_back(r.offset);
  // Meta-data records are appended, unlike types and names: the reader's own 10 stays in front,
  // followed by 30 and 20.
  EXPECT_EQ(records, (std::vector<uint64_t>{10, 30, 20}));
  // The shape lists are flattened in order and duplicates are kept, so {kShape, kOther} and
  // {kShape} give three GUIDs. The earlier kUnknown is dropped.
  EXPECT_EQ(reader->GetShapeLODGuids(), (std::vector<_GUID>{kShape, kOther, kShape}));
  // These two tables describe segments by their former position or loaded content. Both are
  // emptied, because they would be stale once the entries come from a snapshot. The emptied table
  // still has 17 slots.
  EXPECT_TRUE(ZUNOJTReaderFileTestAccess::TocIndexToGuid(*reader).empty());
  EXPECT_EQ(ZUNOJTReaderFileTestAccess::LoadedSegments(*reader).GetSize(), 0);
  EXPECT_EQ(ZUNOJTReaderFileTestAccess::LoadedSegments(*reader).GetSlotCount(), 17);
  // The header was read into the model's record; the buffer is not kept open.
  EXPECT_TRUE(model->GetHeaderInfo().version == Text("9.5"));
  EXPECT_EQ(reader->GetMajorVersion(), 9);
  EXPECT_EQ(reader->GetMinorVersion(), 5);
  EXPECT_EQ(ZUNOJTReaderFileTestAccess::Buffer(*reader), nullptr);
}

// The header is read before anything is taken from the snapshot, so a file that cannot be opened
// or is refused leaves reader and model as they were. Big-endian and old-version files also record
// one error event; the other failures report through the result code alone.
TEST_F(MultiProc, NothingIsInstalledWithoutAReadableHeader) {
  JTFileWriter bigEndian(9, 5);
  bigEndian.SetByteOrder(1);
  JTFileWriter old(9, 5);
  old.SetVersionText("Version 7.0 JT");
  JTFileWriter shortFile(9, 5);
  // Cut to 60 bytes, the file exists and opens but cannot hold a complete header. That separates
  // this case from the missing file.
  shortFile.TruncateTo(60);
  const std::string refusedBig = WriteFile("big.jt", {{kShape, 6}}, bigEndian);
  const std::string refusedOld = WriteFile("old.jt", {{kShape, 6}}, old);
  const std::string tooShort = WriteFile("short.jt", {}, shortFile);
  const std::string missing = (dir_.path() / "missing.jt").string();
  const std::string folder = dir_.path().string();
  struct Case {
    const char* name;
    std::string path;
    uint32_t code;
    bool event;
  } cases[] = {
      {"missing", missing, jt::kNoObject, false},
      {"a folder", folder, jt::kNoObject, false},
      {"big-endian", refusedBig, jt::kBigEndian, true},
      {"version 7.0", refusedOld, jt::kUnsupportedVersion, true},
      {"shorter than a header", tooShort, jt::kFileTooShort, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case because the count below is absolute; an event from an earlier case
    // would otherwise be counted again.
    ZUNOEventRecorder::Clear();
    auto reader = ReaderOn(c.path);
    auto model = ModelFor(c.path);
    ZUNOJTMultiProcStruct snapshot;
    // Every kind of data gets a value here, so the checks after the call would reveal a partial
    // install of any of them.
    snapshot.GetTocEntries().Add(ZUNOJTToc(Entry(kShape, 200, 24, 0)));
    snapshot.GetSegmentTypes().Insert(kShape, 6);
    snapshot.GetPartNameMap().Insert(Text("bolt"), ZUNODynamicArray<_GUID>{kShape});
    snapshot.GetMetaDataSegments() = {{30, kShape}};
    snapshot.GetShapeGUIDLists() = {{kShape}};
    snapshot.SetUnitName(Text("Inches"));
    EXPECT_EQ(reader->setJTReaderData(&snapshot, model.get()).GetCode(), c.code);
    EXPECT_EQ(ZUNOEventRecorder::Count(ZUNOEventKind::Error), c.event ? 1u : 0u);

    EXPECT_EQ(reader->GetTocHandle().get(), nullptr);
    EXPECT_EQ(reader->GetIndexedSegmentCount(), 0);
    int type = 0;
    EXPECT_FALSE(reader->GetSegmentType(kShape, type));
    ZUNODynamicArray<_GUID> named;
    reader->GetGUIDFromPName(Text("bolt"), named);
    EXPECT_TRUE(named.IsEmpty());
    EXPECT_TRUE(reader->GetMetaDataSegments().empty());
    EXPECT_TRUE(reader->GetShapeLODGuids().empty());
    EXPECT_TRUE(model->GetHeaderInfo().units.isEmpty());
    ZUNOUnit unit = ZUNOUnitMile;
    model->GetUnit(unit);
    // The unit name in the snapshot is "Inches", so an unknown unit shows that the name was not
    // applied before the header failed.
    EXPECT_EQ(unit, ZUNOUnitUnknown);
    EXPECT_EQ(ZUNOJTReaderFileTestAccess::Buffer(*reader), nullptr);
  }

  const std::string good = WriteFile("good.jt", {{kShape, 6}});
  auto reader = ReaderOn(good);
  auto model = ModelFor(good);
  ZUNOJTMultiProcStruct snapshot;
  // Null arguments are rejected before the file is touched. The file itself is good, so a major
  // version still at -1 proves that neither call got as far as the header.
  EXPECT_EQ(reader->setJTReaderData(nullptr, model.get()).GetCode(), jt::kFailure);
  EXPECT_EQ(reader->setJTReaderData(&snapshot, nullptr).GetCode(), jt::kFailure);
  EXPECT_EQ(reader->GetMajorVersion(), -1);  // the header was not read
}

// The earlier file has a version that is refused, and its buffer is already open. A result of kOk
// is therefore possible only if the reader lets go of that file and reads the header of the one
// named in the model.
TEST_F(MultiProc, AReaderOnAnotherFileFollowsTheModelsPath) {
  JTFileWriter refused(9, 5);
  refused.SetVersionText("Version 7.0 JT");
  const std::string earlier = WriteFile("earlier.jt", {{kShape, 6}}, refused);
  const std::string child = WriteFile("child.jt", {{kShape, 6}});
  auto reader = ReaderOn(earlier);
  ASSERT_TRUE(reader->GetBinaryBuffer());  // left open on the earlier file
  auto model = ModelFor(child);
  ZUNOJTMultiProcStruct snapshot;
  EXPECT_EQ(reader->setJTReaderData(&snapshot, model.get()).GetCode(), jt::kOk);
  EXPECT_TRUE(reader->GetFileHandle().GetFileName() == Text(child));
  EXPECT_TRUE(reader->GetFilePath().GetPath() == Text(child));
}

// --- SetNativeDocument ------------------------------------------------------

std::shared_ptr<ZUNOJTShapeAttributes> Attributes() { return std::make_shared<ZUNOJTShapeAttributes>(); }

// The maker's fields over path, and one table-of-contents entry of kShape.
void MakerFields(ZUNOJTMultiProcStruct& snapshot, const std::string& path,
                 const std::shared_ptr<ZUNOJTShapeAttributes>& attributes) {
  // A different path makes the whole set fail or succeed: callers pass a readable file, a missing
  // one or a refused one and keep the other fields the same.
  snapshot.SetFilePath(Text(path));
  snapshot.GetBrepSegmentIDs().Add(kBrep);
  snapshot.GetShapeGUIDLists() = {{kShape}, {kOther}};
  snapshot.GetShapeAttributeMap().Insert(kShape, attributes);
  snapshot.GetMetaDataGUIDsVsName().push_back({kMeta, Text("meta")});
  snapshot.SetName(Text("bolt"));
  // The components are exact in binary floating point, so the products with 255 are predictable:
  // 63.75, 127.5, 191.25 and 255.
  snapshot.SetDocumentColor(ZUNORGBColor(0.25f, 0.5f, 0.75f, 1.0f));
  snapshot.SetUnitName(Text("inches"));
  snapshot.GetTocEntries().Add(ZUNOJTToc(Entry(kShape, 0x70, 40, 0)));
  snapshot.GetSegmentTypes().Insert(kShape, 6);
}

// A null snapshot counts as success, so kOk by itself does not promise that a reader or a model
// exists. Both stay null here.
TEST_F(MultiProc, NativeDocumentWithoutSnapshotDoesNothing) {
  ZUNOJTDocument doc(true, false);
  EXPECT_EQ(doc.SetNativeDocument(nullptr, ZUNOString()).GetCode(), jt::kOk);
  EXPECT_EQ(doc.GetJTReader(), nullptr);
  EXPECT_EQ(doc.GetJTDoc(), nullptr);
  EXPECT_FALSE(doc.GetFileHandle().IsValid());
}

TEST_F(MultiProc, NativeDocumentRebuildsReaderAndModel) {
  const std::string path = WriteFile("part.jt", {{kShape, 6}, {kOther, 6}});
  auto attributes = Attributes();
  ZUNOJTMultiProcStruct snapshot;
  MakerFields(snapshot, path, attributes);
  // Copied before the call so that the final checks can compare the snapshot with its earlier
  // state. The copy shares the attribute objects with the original.
  const ZUNOJTMultiProcStruct before(snapshot);

  ZUNOJTDocument doc(true, false);
  // Set before the call, because the new model takes its root flag from the document. The next
  // test leaves the flag alone and gets a root model.
  doc.SetRootDocument(false);
  // The second argument has no effect on the file: handle, reader and model all end up with the
  // snapshot's path.
  ASSERT_EQ(doc.SetNativeDocument(&snapshot, Text("ignored")).GetCode(), jt::kOk);

  EXPECT_TRUE(doc.GetFileHandle().GetFileName() == Text(path));
  ZUNOJTReaderFile* reader = doc.GetJTReader();
  ASSERT_NE(reader, nullptr);
  EXPECT_TRUE(reader->GetFileHandle().GetFileName() == Text(path));
  EXPECT_FALSE(reader->IsQuiet());
  int index = -1;
  EXPECT_TRUE(reader->GetSegmentTocIndex(kShape, index));
  // Index 0 comes from the snapshot's single entry. The table of contents in the file is not
  // parsed, so the reader knows kShape by what the parent sent.
  EXPECT_EQ(index, 0);
  EXPECT_EQ(reader->GetShapeLODGuids(), (std::vector<_GUID>{kShape, kOther}));

  ZUNOJTDataDoc* model = doc.GetJTDoc();
  ASSERT_NE(model, nullptr);
  EXPECT_FALSE(model->IsRootDocument());
  EXPECT_TRUE(model->IsReaderMode());
  EXPECT_FALSE(model->IsWriterMode());
  EXPECT_TRUE(model->GetHeaderInfo().fileName == Text(path));
  EXPECT_TRUE(model->GetHeaderInfo().documentType == Text("JT"));
  // MakerFields sets no version, so this value must have come from the file's own header.
  EXPECT_TRUE(model->GetHeaderInfo().version == Text("9.5"));
  EXPECT_TRUE(model->GetHeaderInfo().units == Text("inches"));
  ZUNOUnit unit = ZUNOUnitUnknown;
  EXPECT_EQ(doc.GetUnit(unit).GetCode(), jt::kOk);
  EXPECT_EQ(unit, ZUNOUnitInch);
  ASSERT_EQ(model->GetBrepSegmentIDs().GetSize(), 1);
  EXPECT_EQ(model->GetBrepSegmentIDs()[0], kBrep);
  EXPECT_EQ(model->GetShapeGUIDLists(), (std::vector<std::vector<_GUID>>{{kShape}, {kOther}}));
  EXPECT_TRUE(model->GetCompName() == Text("bolt"));
  auto pairs = model->GetMetaDataGUIDsVsName();
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].first, kMeta);
  EXPECT_TRUE(pairs[0].second == Text("meta"));
  std::shared_ptr<ZUNOJTShapeAttributes> held;
  EXPECT_TRUE(model->GetShapeAttributeMap().Find(kShape, held));
  // The same object, not an equal one: the model shares the attributes with the snapshot through
  // the shared pointer.
  EXPECT_EQ(held, attributes);
  unsigned short color[4] = {0, 0, 0, 0};
  ASSERT_EQ(model->GetDocumentColor(color).GetCode(), jt::kOk);
  EXPECT_EQ(color[0], 63);  // 0.25 * 255 = 63.75, truncated
  EXPECT_EQ(color[1], 127);
  EXPECT_EQ(color[2], 191);
  EXPECT_EQ(color[3], 255);
  // The rebuilt model has an LSG data object but no tree in it. Code that works on a child
  // document must accept a null root.
  ASSERT_NE(model->GetLSGData(), nullptr);
  EXPECT_EQ(model->GetLSGData()->GetRoot(), nullptr);
  EXPECT_EQ(model->GetBrepCount(), 0);
  EXPECT_EQ(model->GetMetaData(0), nullptr);

  // The snapshot is only read.
  EXPECT_EQ(snapshot.GetShapeGUIDLists(), before.GetShapeGUIDLists());
  EXPECT_EQ(snapshot.GetTocEntries().GetSize(), 1);
  EXPECT_TRUE(snapshot.GetUnitName() == Text("inches"));
}

TEST_F(MultiProc, NativeDocumentKeepsItsReaderAndReplacesItsModel) {
  const std::string earlier = WriteFile("earlier.jt", {{kBrep, 2}});
  const std::string path = WriteFile("part.jt", {{kShape, 6}});
  // Given a path, the document already has a reader, so this test covers reuse; the previous one
  // started without any.
  ZUNOJTDocument doc(true, false, ZUNOFilePath(Text(earlier)));
  ZUNOJTReaderFile* reader = doc.GetJTReader();
  ASSERT_NE(reader, nullptr);
  ASSERT_EQ(doc.CreateJTDocIfEmpty().GetCode(), jt::kOk);
  ZUNOJTDataDoc* first = doc.GetJTDoc();
  first->SetLSGData(new ZUNOJTLSGData());  // released with the model
  ZUNOJTMetaData* pmi = new ZUNOJTMetaData();
  // The model owns the meta data from here on. The document's PMI field is a plain second pointer
  // to it, which is why it must be reset when the model is deleted.
  first->AddMetaData(pmi);
  doc.SetPMIData(pmi);

  auto attributes = Attributes();
  ZUNOJTMultiProcStruct snapshot;
  MakerFields(snapshot, path, attributes);
  ASSERT_EQ(doc.SetNativeDocument(&snapshot, ZUNOString()).GetCode(), jt::kOk);
  // The reader object survives, so pointers to it stay valid across the call. Pointers to the
  // model do not: the variable first dangles from here.
  EXPECT_EQ(doc.GetJTReader(), reader);
  ASSERT_NE(doc.GetJTDoc(), nullptr);
  EXPECT_TRUE(doc.GetJTDoc()->IsRootDocument());
  EXPECT_TRUE(doc.GetJTDoc()->GetHeaderInfo().version == Text("9.5"));
  // The PMI field pointed into the deleted model.
  EXPECT_EQ(doc.GetPMIData(), nullptr);
  EXPECT_EQ(doc.GetNumberofFreePoints(), 0);

  // A second snapshot over the rebuilt document.
  ZUNOJTMultiProcStruct again;
  MakerFields(again, path, attributes);
  again.SetName(Text("nut"));
  ASSERT_EQ(doc.SetNativeDocument(&again, ZUNOString()).GetCode(), jt::kOk);
  EXPECT_TRUE(doc.GetJTDoc()->GetCompName() == Text("nut"));
  // The count is four only if the model built from the first snapshot released its reference. A
  // leaked model would make it five.
  EXPECT_EQ(attributes.use_count(), 4);  // this test, both snapshots, the current model
}

TEST_F(MultiProc, NativeDocumentLeavesALentModelToItsOwner) {
  const std::string path = WriteFile("part.jt", {{kShape, 6}});
  // The model lives on the stack and the deletion flag is cleared below, so the document must not
  // delete it when it installs its own.
  ZUNOJTData lent(true, false, true);
  ZUNOString name = Text("lent");
  lent.SetName(name);
  ZUNOJTDocument doc(true, false);
  ZUNOJTDataDoc* model = &lent;
  doc.SetJTDoc(model);
  doc.SetJTDocDeletionFlag(false);
  ZUNOJTMultiProcStruct snapshot;
  MakerFields(snapshot, path, Attributes());
  ASSERT_EQ(doc.SetNativeDocument(&snapshot, ZUNOString()).GetCode(), jt::kOk);
  EXPECT_NE(doc.GetJTDoc(), &lent);
  // Name and LSG flag are unchanged, so the snapshot's data went into the new model and not into
  // the lent one.
  EXPECT_TRUE(lent.GetCompName() == Text("lent"));
  EXPECT_FALSE(lent.GetFlagLSGFromFile());
}

// After a failure the document still has a reader and a model, but the model carries little more
// than the file name. Callers have to check the result code, since non-null pointers do not mean
// the rebuild worked.
TEST_F(MultiProc, NativeDocumentOnAMissingOrRefusedFileInstallsNothing) {
  JTFileWriter old(9, 5);
  old.SetVersionText("Version 7.0 JT");
  const std::string refused = WriteFile("old.jt", {{kShape, 6}}, old);
  const std::string missing = (dir_.path() / "missing.jt").string();
  struct Case {
    const char* name;
    std::string path;
    uint32_t code;
  } cases[] = {{"missing", missing, jt::kNoObject}, {"refused version", refused, jt::kUnsupportedVersion}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto attributes = Attributes();
    ZUNOJTMultiProcStruct snapshot;
    MakerFields(snapshot, c.path, attributes);
    ZUNOJTDocument doc(true, false);
    EXPECT_EQ(doc.SetNativeDocument(&snapshot, ZUNOString()).GetCode(), c.code);
    ZUNOJTReaderFile* reader = doc.GetJTReader();
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->GetIndexedSegmentCount(), 0);
    EXPECT_EQ(reader->GetTocHandle().get(), nullptr);
    EXPECT_TRUE(reader->GetShapeLODGuids().empty());
    ZUNOJTDataDoc* model = doc.GetJTDoc();
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->GetHeaderInfo().fileName == Text(c.path));
    EXPECT_TRUE(model->GetBrepSegmentIDs().IsEmpty());
    EXPECT_TRUE(model->GetShapeGUIDLists().empty());
    EXPECT_EQ(model->GetShapeAttributeMap().GetSize(), 0);
    EXPECT_TRUE(model->GetCompName().isEmpty());
    // Left unset on purpose: the call is expected to fail, and the array is not read.
    unsigned short color[4];
    EXPECT_EQ(model->GetDocumentColor(color).GetCode(), jt::kFailure);
    EXPECT_EQ(model->GetLSGData(), nullptr);
  }
}

// --- round trip over sample files ------------------------------------------

struct Parent {
  // Owns the reader and model that the round trip borrows as raw pointers, so it must outlive
  // their use.
  std::unique_ptr<ZUNOJTDocument> doc;
  ZUNOResult result;
};

Parent LoadParent(const std::filesystem::path& path) {
  Parent p{std::make_unique<ZUNOJTDocument>(true, false), ZUNOResult()};
  p.doc->SetFileHandle(ZUNOFileHandle(new ZUNOFile(ZUNOFilePath(Text(path.string())))));
  // The result is returned for the caller to check, because the gtest ASSERT macros work only in
  // functions that return void.
  p.result = p.doc->DoLoadHeader();
  return p;
}

TEST_F(MultiProc, ChildRebuiltFromAParentsSnapshotOfASample) {
  for (const char* file : {"pyopenjt/fishing_reel/part1.jt", "pyopenjt/example_block_jt9.5.jt"}) {
    SCOPED_TRACE(file);
    JT_REQUIRE_SAMPLE(path, file);
    Parent parent = LoadParent(path);
    ASSERT_EQ(parent.result.GetCode(), jt::kOk);
    ZUNOJTDataDoc* parentModel = parent.doc->GetJTDoc();
    ZUNOJTReaderFile* parentReader = parent.doc->GetJTReader();
    ZUNOJTBaseNodeData* root = parentModel->GetLSGData()->GetRoot();
    ASSERT_NE(root, nullptr);

    // The maker's fields, as the host's sibling module fills them.
    ZUNOJTMultiProcStruct snapshot;
    snapshot.SetFilePath(Text(path.string()));
    snapshot.GetBrepSegmentIDs() = parentModel->GetBrepSegmentIDs();
    ASSERT_EQ(root->GetAllShapeGUIDsAndAttributes(snapshot.GetShapeGUIDLists(), snapshot.GetShapeAttributeMap())
                  .GetCode(),
              jt::kOk);
    snapshot.GetMetaDataGUIDsVsName() = root->GetMetaDataGUIDsVsName();
    snapshot.SetName(parentModel->GetCompName());
    snapshot.SetDocumentColor(ZUNORGBColor(0.5f, 0.5f, 1.0f, 1.0f));
    snapshot.SetUnitName(parentModel->GetLSGData()->GetUnits());
    ZUNOJTBaseNodeData* none = nullptr;
    // This must follow the filling of the GUID lists. The reader looks up just the segments the
    // snapshot already names, so an earlier call would add no entries.
    parentReader->getJTReaderData(none, snapshot);
    // Empty lists would let the loops below pass without checking anything, and the first shape
    // list is indexed later on.
    ASSERT_FALSE(snapshot.GetBrepSegmentIDs().IsEmpty());
    ASSERT_FALSE(snapshot.GetShapeGUIDLists().empty());

    // Set after the parent has loaded, so that the parent runs as a normal process. The flag drops
    // at the end of each pass, before the next sample's parent is loaded.
    ChildProcess child(true);
    ZUNOJTDocument doc(true, false);
    ASSERT_EQ(doc.SetNativeDocument(&snapshot, ZUNOString()).GetCode(), jt::kOk);
    ZUNOJTReaderFile* reader = doc.GetJTReader();
    ZUNOJTDataDoc* model = doc.GetJTDoc();

    // Every named segment is found by its GUID where the parent found it.
    std::vector<_GUID> named(snapshot.GetBrepSegmentIDs().begin(), snapshot.GetBrepSegmentIDs().end());
    for (const auto& list : snapshot.GetShapeGUIDLists()) named.insert(named.end(), list.begin(), list.end());
    for (const auto& pair : snapshot.GetMetaDataGUIDsVsName()) named.push_back(pair.first);
    // Opens the buffer once for the seeks in the loop. It is released after the loop.
    ASSERT_TRUE(reader->GetBinaryBuffer());
    for (const _GUID& g : named) {
      // The two types start from different values, so a pair of failed lookups cannot look like a
      // match.
      int parentIndex = -1, childIndex = -1, parentType = -1, childType = -2;
      ASSERT_TRUE(parentReader->GetSegmentTocIndex(g, parentIndex));
      ASSERT_TRUE(reader->GetSegmentTocIndex(g, childIndex));
      // Parent and child indexes may differ, since the child's table has just the copied entries.
      // The entries themselves are compared, each through its own index.
      const TOCEntry& p = parentReader->GetTocHandle()->GetEntries()[parentIndex];
      const TOCEntry& c = reader->GetTocHandle()->GetEntries()[childIndex];
      EXPECT_EQ(c.segmentOffset, p.segmentOffset);
      EXPECT_EQ(c.segmentLength, p.segmentLength);
      EXPECT_EQ(c.segmentAttributes, p.segmentAttributes);
      EXPECT_TRUE(parentReader->GetSegmentType(g, parentType));
      EXPECT_TRUE(reader->GetSegmentType(g, childType));
      EXPECT_EQ(childType, parentType);
      // The child's own file holds that segment at that offset.
      EXPECT_TRUE(reader->GetTocHandle()->IsEntryUsable(childIndex));
      // Reading the segment header at the copied offset checks the entry against the file and not
      // merely against the parent's table.
      reader->Seek(c.segmentOffset);
      int type = 0, length = 0;
      _GUID id{};
      ZUNOJTTools::ReadSegHeader(reader, type, length, id);
      EXPECT_EQ(id, g);
      EXPECT_EQ(type, parentType);
    }
    reader->ReleaseBinaryBuffer();
    EXPECT_EQ(reader->GetMajorVersion(), parentReader->GetMajorVersion());
    EXPECT_EQ(reader->GetMinorVersion(), parentReader->GetMinorVersion());

    // Part names and meta-data records of the B-reps, shape GUIDs in list order.
    auto& parentNames = ZUNOJTReaderFileTestAccess::PartNames(*parentReader);
    auto& childNames = ZUNOJTReaderFileTestAccess::PartNames(*reader);
    EXPECT_EQ(childNames.GetSize(), parentNames.GetSize());
    parentNames.ForEach([&](const ZUNOString& name, const ZUNODynamicArray<_GUID>& guids) {
      ZUNODynamicArray<_GUID> fromChild;
      reader->GetGUIDFromPName(name, fromChild);
      EXPECT_TRUE(fromChild == guids);
    });
    std::vector<_GUID> records;
    for (const auto& r : reader->GetMetaDataSegments()) records.push_back(r.guid);
    // The expected list is the parent's records in their own order, limited to those that belong
    // to a B-rep in the snapshot.
    std::vector<_GUID> expectedRecords;
    for (const auto& r : parentReader->GetMetaDataSegments())
      for (const _GUID& b : snapshot.GetBrepSegmentIDs())
        if (r.guid == b) expectedRecords.push_back(r.guid);
    EXPECT_EQ(records, expectedRecords);
    std::vector<_GUID> flat;
    for (const auto& list : snapshot.GetShapeGUIDLists()) flat.insert(flat.end(), list.begin(), list.end());
    EXPECT_EQ(reader->GetShapeLODGuids(), flat);

    // The model's fields.
    EXPECT_TRUE(model->GetBrepSegmentIDs() == parentModel->GetBrepSegmentIDs());
    EXPECT_EQ(model->GetShapeGUIDLists(), snapshot.GetShapeGUIDLists());
    EXPECT_EQ(model->GetShapeAttributeMap().GetSize(), snapshot.GetShapeAttributeMap().GetSize());
    EXPECT_TRUE(model->GetCompName() == parentModel->GetCompName());
    EXPECT_TRUE(model->GetHeaderInfo().version == parentModel->GetHeaderInfo().version);
    EXPECT_TRUE(model->GetHeaderInfo().units == parentModel->GetLSGData()->GetUnits());
    ZUNOUnit parentUnit = ZUNOUnitMile, childUnit = ZUNOUnitMile;
    parent.doc->GetUnit(parentUnit);
    doc.GetUnit(childUnit);
    EXPECT_EQ(childUnit, parentUnit);
    EXPECT_EQ(model->GetLSGData()->GetRoot(), nullptr);

    // The representation types follow the copied B-rep list.
    ZUNORepTypes supported;
    EXPECT_EQ(doc.GetSupportedExportRepTypes(supported).GetCode(), jt::kOk);
    EXPECT_TRUE(supported.DoesContain(ZUNORepType("BRep")));
    EXPECT_TRUE(supported.DoesContain(ZUNORepType("Visualization")));

    // The shape LODs of the first list load on demand from the copied entries.
    const std::vector<_GUID> firstList = snapshot.GetShapeGUIDLists()[0];
    ZUNOJTVisualEntityHandle entity;
    EXPECT_EQ(doc.ProcessVisualization(entity).GetCode(), jt::kOk);
    // One shape is expected after one call, while each GUID of the first list must be findable:
    // the LODs of a list belong together.
    EXPECT_EQ(model->GetShapeCount(), 1);
    for (_GUID g : firstList) {
      ZUNOJTShapeLODHandle shape = model->FindShapeByGUID(g);
      EXPECT_TRUE(shape.get() != nullptr);
    }

    // A child process reads no late-loaded meta data, even when asked to.
    ASSERT_NE(ZUNOJTOptions::_pTranslateUserDefinedAttributes, nullptr);
    ZUNOJTOptions::_pTranslateUserDefinedAttributes->SetValue(1);
    // The install kept only records of the B-reps, so the parent's full list is put in. With the
    // option on and records present, an empty meta-data table can be put down to the child-process
    // flag.
    ZUNOJTReaderFileTestAccess::MetaDataSegments(*reader) = parentReader->GetMetaDataSegments();
    EXPECT_EQ(doc.DoPreProcess().GetCode(), jt::kOk);
    EXPECT_EQ(ZUNOJTReaderFileTestAccess::MetaData(*reader).GetSize(), 0);
    // Switched off here because TearDown runs after the whole loop, and the next sample's parent
    // should load with the option off.
    ZUNOJTOptions::_pTranslateUserDefinedAttributes->SetValue(0);
  }
}

}  // namespace
