// Whole files written by the test writers, loaded through the document: the
// segment pass, the information log, stage events, units and decoding
// failures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SceneFile.h"
#include "SceneGraphElements.h"
#include "TempDir.h"
#include "ZUNOEvents.h"
#include "ZUNOJTData.h"
#include "ZUNOJTDocument.h"
#include "ZUNOJTLSGData.h"
#include "ZUNOJTMetaData.h"
#include "ZUNOJTOptions.h"
#include "ZUNOJTReaderFile.h"
#include "ZUNOJTResultCodes.h"
#include "ZUNOJTTolerance.h"

using testjt::NodeKind;
using testjt::SceneFile;

namespace {
// The log is compared character by character, so the width of the ruler and the tabs and blanks of
// the rows are part of the expectation.
const std::string kRuler = std::string(94, '=') + "\n";
const std::string kColumns =
    "JTBrep\t| XTBrep\t| Wireframe\t| Visualization\t| Assembly |STT\t|STEPBrep\t|AEC\t| File Names\n";

// The number goes into the first and the last argument, so different numbers give different GUIDs.
_GUID Seg(uint32_t n) { return JTFileWriter::Guid(0x5E600000u + n, 0, 0, n); }

// Root partition over a part with one tri-strip set; with assembly true the
// root is flagged "Assembly" and reaches its part through an instance.
SceneFile PartOrAssembly(bool assembly, int major = 9, int minor = 5) {
  SceneFile f(major, minor);
  if (assembly) {
    // Node IDs run 1, 2, 3, 4 here and 1, 3, 4 for a part, so the part and its tri-strip set keep
    // the same IDs in both shapes.
    f.Partition(1, u"", {2}).String(u"PartitionType", u"Assembly").Name(u"top.asm;1");
    f.Add(NodeKind::Instance, 2, {3}).Name(u"wheel");
  } else {
    f.Partition(1, u"", {3}).Name(u"wheel.part;1");
  }
  f.Add(NodeKind::Part, 3, {4});
  f.Add(NodeKind::TriStrip, 4);
  return f;
}

// The scene graph, two shape LODs, a JT B-rep and a meta-data segment. The
// B-rep and shape payloads are not read at parse time; the meta data carries
// no element (nothing to inflate).
std::vector<uint8_t> FourSegmentFile(bool assembly) {
  // The writer already holds the scene graph, so the raw segments follow it in the file. Type 6
  // puts the Y in the Visualization column of the log row and type 2 the one in the JTBrep column.
  JTFileWriter w = PartOrAssembly(assembly).Writer();
  w.AddRawSegment(Seg(1), 6, {1, 2, 3, 4});
  w.AddRawSegment(Seg(2), 6, {5, 6, 7, 8});
  w.AddRawSegment(Seg(3), 2, {9, 9, 9, 9});
  w.AddRawSegment(Seg(4), 4, {0, 0, 0, 0});
  return w.Build();
}

// Loading touches static state: the event recorder, the host's activation flag, the options and
// the tolerance. The fixture puts them back so that the order of the tests does not matter.
class ParseDriver : public ::testing::Test {
protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test writes into a
    // directory that was not made.
    ASSERT_TRUE(dir.ok());
    ZUNOEventRecorder::Clear();
    ZUNOIxoSystem::SetActivated(false);
  }
  void TearDown() override {
    ZUNOIxoSystem::SetActivated(false);
    ZUNOJTOptions::ResetForTest();
    // The units test leaves the tolerance of a centimetre file behind; the test of a scene graph
    // without root expects the starting values.
    ZUNOJTTolerance::ResetForTest();
    ZUNOEventRecorder::Clear();
  }

  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    return dir.write(name, bytes).string();
  }
  // A reader-mode document on the file, loaded.
  std::unique_ptr<ZUNOJTDocument> Load(const std::string& path, ZUNOResult* result = nullptr, bool root = true) {
    auto doc = std::make_unique<ZUNOJTDocument>(true, false);
    doc->SetFileHandle(ZUNOFileHandle(new ZUNOFile(ZUNOFilePath(ZUNOString::FromUTF8(path)))));
    // Has to come before the load, since the log and the stage events written during it depend on
    // whether this is the root document.
    doc->SetRootDocument(root);
    ZUNOResult r = doc->DoLoadHeader();
    if (result) *result = r;
    return doc;
  }

  // A member rather than a local of Write, so the directory lasts for the whole test and files can
  // be loaded after they are written.
  TempDir dir;
};
}  // namespace

TEST_F(ParseDriver, InformationLogRows) {
  const std::string partRow = "Y\t| N\t\t| N\t\t| Y\t\t| N\t   | N\t| N\t\t| N\t| fixture.jt\n";
  const std::string assemblyRow = "Y\t| N\t\t| N\t\t| Y\t\t| Y\t   | N\t| N\t\t| N\t| fixture.jt\n";
  struct Case {
    const char* name;
    bool assembly;
    bool quiet;
    bool root;
    // A root document logs ruler, columns, ruler, its own row and a closing ruler; any other
    // document logs its row alone.
    std::vector<std::string> log;
  } cases[] = {
      {"part", false, false, true, {kRuler, kColumns, kRuler, partRow, kRuler}},
      {"assembly", true, false, true, {kRuler, kColumns, kRuler, assemblyRow, kRuler}},
      {"quiet reader", false, true, true, {}},
      {"not the root document", false, false, false, {partRow}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The recorder collects across loads, so without this the rows of the previous case would be
    // compared too.
    ZUNOEventRecorder::Clear();
    std::string path = Write("fixture.jt", FourSegmentFile(c.assembly));
    std::unique_ptr<ZUNOJTDocument> doc;
    ZUNOResult result;
    if (c.quiet) {
      // The quiet reader gets its path through the constructor and needs no file handle; it loads
      // the same file with the same result but logs nothing.
      doc = std::make_unique<ZUNOJTDocument>(true, false, ZUNOFilePath(ZUNOString::FromUTF8(path)));
      result = doc->DoLoadHeader();
    } else {
      doc = Load(path, &result, c.root);
    }
    EXPECT_EQ(result, jt::kOk);
    EXPECT_EQ(ZUNOEventRecorder::Texts(ZUNOEventKind::Info), c.log);
    HeaderInfo header;
    doc->GetHeader(header);
    EXPECT_EQ(header.documentType.toUTF8(), c.assembly ? "Assembly" : "Part");
    // Only a part keeps its B-rep segments for the B-rep representation.
    auto& breps = doc->GetJTDoc()->GetBrepSegmentIDs();
    EXPECT_EQ(breps.std(), c.assembly ? std::vector<_GUID>{} : std::vector<_GUID>{Seg(3)});
  }
}

TEST_F(ParseDriver, SegmentPassIndexesUsableEntriesOnce) {
  JTFileWriter w = PartOrAssembly(false).Writer();
  w.AddRawSegment(Seg(1), 6, {1, 2, 3, 4});
  // The table now holds Seg(1) twice, with types 6 and 7. The first entry wins, so the lookup
  // below must answer 6.
  w.AddRawSegment(Seg(1), 7, {5, 6, 7, 8});  // same GUID again
  w.AddRawSegment(Seg(2), 17, {0});
  // The two records below lengthen the table, and so the file.
  const uint64_t size = w.Build().size() + 2 * w.TOCEntrySize();
  // Two entries whose segment header does not fit before the end.
  w.AddTOCRecord({Seg(8), static_cast<int64_t>(size) - 10, 10, 0});
  // Seg(8) starts 10 bytes before the end of the file and Seg(9) 100 bytes after it. The size has
  // to include both new records, or these offsets would be wrong by two table entries.
  w.AddTOCRecord({Seg(9), static_cast<int64_t>(size) + 100, 10, 0});
  std::string path = Write("pass.jt", w.Build());
  ZUNOResult result;
  auto doc = Load(path, &result);
  EXPECT_EQ(result, jt::kOk);
  ZUNOJTReaderFile* reader = doc->GetJTReader();
  ASSERT_NE(reader, nullptr);
  // The start values are neither a valid index nor a type, so a lookup that returns true without
  // writing its result is noticed.
  int index = -1, type = -1;
  EXPECT_TRUE(reader->GetSegmentTocIndex(Seg(1), index));
  EXPECT_EQ(index, 1);  // the scene graph is entry 0 of the sorted table
  EXPECT_TRUE(reader->GetSegmentType(Seg(1), type));
  EXPECT_EQ(type, 6);   // the first entry's type
  EXPECT_TRUE(reader->GetSegmentType(Seg(2), type));
  EXPECT_EQ(type, 17);
  EXPECT_FALSE(reader->GetSegmentTocIndex(Seg(8), index));
  EXPECT_FALSE(reader->GetSegmentTocIndex(Seg(9), index));
  // Six table entries come down to three: the second Seg(1) and the two that do not fit are left
  // out.
  EXPECT_EQ(reader->GetIndexedSegmentCount(), 3);  // scene graph, Seg(1), Seg(2)
  EXPECT_EQ(ZUNOEventRecorder::Texts(ZUNOEventKind::Info)[3],
            "N\t| Y\t\t| N\t\t| Y\t\t| N\t   | N\t| N\t\t| N\t| pass.jt\n");

  // A second pass returns after the scene-graph step: nothing is read again.
  ZUNOEventRecorder::Clear();
  // The load has already released the buffer it opened, so it must be opened again by hand before
  // ReadSegment, and released afterwards.
  reader->GetBinaryBuffer();
  reader->ReadSegment(doc->GetJTDoc());
  reader->ReleaseBinaryBuffer();
  EXPECT_EQ(ZUNOEventRecorder::Count(ZUNOEventKind::Info), 0u);
  EXPECT_EQ(reader->GetIndexedSegmentCount(), 3);
}

TEST_F(ParseDriver, MetaDataSegmentsReadAtOnceAndListedByOffset) {
  JTFileWriter w = PartOrAssembly(false).Writer();
  for (uint32_t i = 1; i <= 3; ++i) w.AddRawSegment(Seg(i), 4, {0, 0, 0, 0});
  std::string path = Write("meta.jt", w.Build());
  auto doc = Load(path);
  const auto& list = doc->GetJTReader()->GetMetaDataSegments();
  // Fatal because the loop below indexes three entries.
  ASSERT_EQ(list.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // Segment 0 of the writer is the scene graph, so list entry i is segment i + 1.
    EXPECT_EQ(list[static_cast<size_t>(i)].offset, w.SegmentOffset(i + 1));
    EXPECT_EQ(list[static_cast<size_t>(i)].guid, Seg(static_cast<uint32_t>(i + 1)));
    ZUNOJTMetaData* meta = doc->GetMetaData(i);
    ASSERT_NE(meta, nullptr);
    ZUNOString name;
    meta->GetName(name);
    EXPECT_EQ(name.toUTF8(), path);  // the model's name: the file name the document was given
  }
  // An index one past the last segment gives null.
  EXPECT_EQ(doc->GetMetaData(3), nullptr);
}

TEST_F(ParseDriver, FileWithoutSceneGraphEntryStillIndexesItsSegments) {
  JTFileWriter w(9, 5);
  w.SetLSGSegmentId(Seg(7));  // names no entry of the table
  w.AddRawSegment(Seg(1), 6, {1, 2, 3, 4});
  ZUNOResult result;
  auto doc = Load(Write("nolsg.jt", w.Build()), &result);
  EXPECT_EQ(result, jt::kOk);
  // A missing scene graph is no error: the load succeeds, there is simply no scene-graph data.
  EXPECT_EQ(doc->GetLSGData(), nullptr);
  HeaderInfo header;
  doc->GetHeader(header);
  // With no root to judge by, the type is neither Part nor Assembly but the plain "JT".
  EXPECT_EQ(header.documentType.toUTF8(), "JT");
  int type = 0;
  EXPECT_TRUE(doc->GetJTReader()->GetSegmentType(Seg(1), type));
  EXPECT_EQ(type, 6);
  // The Assembly column says Y although the document type is "JT"; in these tests it says N only
  // for a document of type Part.
  EXPECT_EQ(ZUNOEventRecorder::Texts(ZUNOEventKind::Info)[3],
            "N\t| N\t\t| N\t\t| Y\t\t| Y\t   | N\t| N\t\t| N\t| nolsg.jt\n");
}

TEST_F(ParseDriver, DecodingFailureInsideTheSceneGraphIsReportedNotThrown) {
  // A palette map whose packet asks for more values than any packet may hold.
  const JTVersion v{9, 5, "JT9"};
  ByteWriter palette;
  BaseAttribute(palette, v, 50);
  palette.u8(1);                // version
  // The count is 134,217,729, while the element carries just one more byte after it, so decoding
  // has to stop on the count itself.
  palette.i32((1 << 27) + 1);   // packet value count
  palette.u8(1);                // codec type
  SceneFile f = PartOrAssembly(false);
  // The scene is otherwise the one that loads well in the other tests, so the failure can come
  // from this element alone.
  f.Element(jt::kPaletteMapAttributeGuid, 50, palette.bytes());
  ZUNOResult result;
  std::unique_ptr<ZUNOJTDocument> doc;
  // The document is assigned inside the macro, so that it can still be examined after the failed
  // load.
  EXPECT_NO_THROW(doc = Load(Write("corrupt.jt", f.Build()), &result));
  EXPECT_EQ(result, jt::kFailure);
  EXPECT_EQ(ZUNOEventRecorder::Texts(ZUNOEventKind::Error),
            (std::vector<std::string>{"Encountered problem in reading input JT file."}));
  ZUNODocumentInformation* record = nullptr;
  doc->GetFileHeader(record);
  ASSERT_NE(record, nullptr);  // the record is filled from what was read
  ZUNOString version;
  record->GetValue(ZUNOString(ZUNODocumentInformation::VERSION), version);
  EXPECT_EQ(version.toUTF8(), "9.5");
  EXPECT_EQ(doc->GetJTReader()->GetLength(), 0u);  // the file is not left open
}

TEST_F(ParseDriver, StageEventsOnlyWhileTheHostIsActive) {
  std::string path = Write("stages.jt", PartOrAssembly(false).Build());
  std::string refused = Write("refused.jt", JTFileWriter(11, 0).Build());
  // Keeps just the two stages under test; rfind with position 0 is a prefix test. Other events
  // recorded during a load are ignored and do not break the comparison.
  auto ours = [] {
    std::vector<std::string> out;
    for (const auto& e : ZUNOEventRecorder::Events()) {
      bool mine = e.text.rfind("InitializingJTData", 0) == 0 || e.text.rfind("Product Structure Build", 0) == 0;
      if (mine) out.push_back(std::string(ZUNOEventRecorder::KindName(e.kind)) + ": " + e.text);
    }
    return out;
  };
  const std::vector<std::string> initializing = {
      "stage: InitializingJTData count=1 weight=0.1 flag=1",
      "repair: InitializingJTData, Assembly, 1",
      "stage_finished: InitializingJTData count=1 weight=0.1 flag=1",
  };
  // The product structure stage follows the initializing stage, so the full list is the short one
  // with two events added.
  std::vector<std::string> full = initializing;
  full.push_back("stage: Product Structure Build count=1 weight=0.05 flag=1");  // one partition, one part
  full.push_back("stage_finished: Product Structure Build count=1 weight=0.05 flag=1");

  // A refused version still starts, repairs and finishes the first stage but never reaches the
  // product structure. An inactive host or a document that is not the root produces none of these
  // events.
  struct Case { const char* name; bool active; bool root; const std::string* file; std::vector<std::string> events; }
  cases[] = {
      {"active root", true, true, &path, full},
      {"inactive", false, true, &path, {}},
      {"active, not the root", true, false, &path, {}},
      {"active, refused version", true, true, &refused, initializing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ZUNOEventRecorder::Clear();
    ZUNOIxoSystem::SetActivated(c.active);
    // The returned document is destroyed at once, as only the recorded events matter here.
    Load(*c.file, nullptr, c.root);
    EXPECT_EQ(ours(), c.events);
  }
}

TEST_F(ParseDriver, UnitsOfTheSceneGraphSetToleranceAndDocumentUnit) {
  SceneFile f(9, 5);
  f.Partition(1, u"", {2}).String(u"JT_PROP_MEASUREMENT_UNITS", u"Centimeters");
  f.Add(NodeKind::Part, 2, {3});
  f.Add(NodeKind::TriStrip, 3);
  auto doc = Load(Write("cm.jt", f.Build()));
  EXPECT_EQ(ZUNOJTTolerance::_epsType, 1);
  // A tenth of the starting 0.001 that the test without a root sees.
  EXPECT_EQ(ZUNOJTTolerance::_eps, 0.0001);
  // Starts with a unit the file does not name, so the check below shows that GetUnit really wrote
  // its result.
  ZUNOUnit unit = ZUNOUnitMile;
  EXPECT_EQ(doc->GetUnit(unit), jt::kOk);
  EXPECT_EQ(unit, ZUNOUnitCentimeter);
  ZUNODocumentInformation* record = nullptr;
  doc->GetFileHeader(record);
  ZUNOString units;
  record->GetValue(ZUNOString(ZUNODocumentInformation::UNITS), units);
  // The property says "Centimeters", but the record holds the singular name.
  EXPECT_EQ(units.toUTF8(), "Centimeter");
}

TEST_F(ParseDriver, SceneGraphWithoutRootLeavesTheTolerance) {
  SceneFile f(9, 5);
  // The same property as in the units test, this time on a group, so the missing root alone
  // decides that it has no effect.
  f.Add(NodeKind::Group, 1, {2}).String(u"JT_PROP_MEASUREMENT_UNITS", u"Centimeters");  // no partition: no root
  f.Add(NodeKind::Part, 2);
  ZUNOResult result;
  auto doc = Load(Write("rootless.jt", f.Build()), &result);
  EXPECT_EQ(result, jt::kOk);
  ASSERT_NE(doc->GetLSGData(), nullptr);
  EXPECT_EQ(doc->GetLSGData()->GetRoot(), nullptr);
  EXPECT_EQ(ZUNOJTTolerance::_epsType, 0);
  EXPECT_EQ(ZUNOJTTolerance::_eps, 0.001);
  HeaderInfo header;
  doc->GetHeader(header);
  EXPECT_EQ(header.documentType.toUTF8(), "JT");
}

TEST_F(ParseDriver, RootNamedAsAnAssemblyFile) {
  // The name needs something before ".asm": "top.asm" makes an assembly, ".asm" does not. "top"
  // stays a part although its root reaches the part through an instance, so an instance alone
  // decides nothing.
  struct Case { const char16_t* name; const char* type; } cases[] = {
      {u"top.asm", "Assembly"}, {u".asm", "Part"}, {u"top", "Part"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ZUNOString(c.name).toUTF8());
    SceneFile f(9, 5);
    f.Partition(1, u"", {2}).Name(c.name);
    f.Add(NodeKind::Instance, 2, {3});
    f.Add(NodeKind::Part, 3, {4});
    f.Add(NodeKind::TriStrip, 4);
    auto doc = Load(Write("named.jt", f.Build()));
    HeaderInfo header;
    doc->GetHeader(header);
    EXPECT_EQ(header.documentType.toUTF8(), c.type);
  }
}

TEST_F(ParseDriver, ParseOwnsOnlyTheBufferItOpened) {
  std::string path = Write("buffer.jt", PartOrAssembly(false).Build());
  // Both readers share this one handle, so the second block also shows that the file can be opened
  // again after the first.
  ZUNOFileHandle file(new ZUNOFile(ZUNOFilePath(ZUNOString::FromUTF8(path))));
  {
    ZUNOJTReaderFile reader(file, false, true);
    // A null model is refused without spoiling the reader: the same reader parses successfully
    // just below.
    EXPECT_EQ(reader.Parse(nullptr), jt::kFailure);
    ZUNOJTData model(true, false, true);
    model.SetFlagLSGFromFile(true);
    EXPECT_EQ(reader.Parse(&model), jt::kOk);
    // Parse opened the buffer itself, so it also released it, and the length is back to 0.
    EXPECT_EQ(reader.GetLength(), 0u);
  }
  {
    ZUNOJTReaderFile reader(file, false, true);
    // Opening the buffer first makes the caller its owner; Parse then uses it but must not release
    // it.
    ASSERT_TRUE(reader.GetBinaryBuffer());
    ZUNOJTData model(true, false, true);
    model.SetFlagLSGFromFile(true);
    EXPECT_EQ(reader.Parse(&model), jt::kOk);
    EXPECT_GT(reader.GetLength(), 0u);  // opened before the parse: still open
  }
}
