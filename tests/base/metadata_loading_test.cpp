// Late-loaded property meta data: the reader's GUID-to-meta-data map, the
// model's meta-data list, the user properties given to the product
// structure, and the identifier maps and tag identifiers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ElementWriter.h"
#include "JTFileWriter.h"
#include "MetaDataAccess.h"
#include "ReaderFileAccess.h"
#include "SceneFile.h"
#include "SceneGraphBuilder.h"
#include "TempDir.h"
#include "ZUNOEvents.h"
#include "ZUNOJTCADTag.h"
#include "ZUNOJTData.h"
#include "ZUNOJTDocument.h"
#include "ZUNOJTGroupNodeData.h"
#include "ZUNOJTIdentifierTagIDGenerator.h"
#include "ZUNOJTInstanceNodeData.h"
#include "ZUNOJTMetaData.h"
#include "ZUNOJTOptions.h"
#include "ZUNOJTReaderFile.h"

namespace {

// The number n goes into the first GUID field only, so SegmentGuid(2) begins with 0x5e600002 and a
// test can name a segment by its small number.
_GUID SegmentGuid(uint32_t n) { return JTFileWriter::Guid(0x5e600000 + n, 0x1111, 0x2222, 0x0102030405060708ull); }

// A meta-data segment whose one element has the given object type (the
// reader keeps that type, so each object tells which segment it came from).
// As a JT 9 property element the body is its seven leading bytes and the
// end mark (a key of count 0).
std::vector<uint8_t> MetaSegment(const _GUID& elementType) {
  testjt::ElementStream s(9);
  s.Element(elementType, 1, std::vector<uint8_t>(7 + 4, 0));
  return testjt::CompressedData(s.bytes(), testjt::Codec::Zlib);
}

const _GUID kElementA = jt::kPropertyProxyMetaDataGuid;
const _GUID kElementB = jt::kPMIManagerMetaDataGuid;
// C is spelled out here and not taken from the jt constants. Tests that get it back show that an
// object keeps the type it was read with, even one outside those constants.
const _GUID kElementC = testjt::GuidFromText("01020304-0506-0708-090a-0b0c0d0e0f10");

// A JT 9.5 file with three meta-data segments A, B and C (in that order).
class MetaDataFile : public ::testing::Test {
protected:
  // Also called by hand from a test that needs a new reader for each case, so it must stay
  // repeatable: it resets the shared event, process and option state, writes the same file name
  // again and replaces the reader.
  void SetUp() override {
    ZUNOEventRecorder::Clear();
    ZUNOMProcSystemBase::SetChildProcess(false);
    ZUNOJTOptions::ResetForTest();
    ZUNOJTOptions::Initialize();
    // Initialize has to come first, because it registers the option that this pointer stands for.
    ZUNOJTOptions::_pTranslateUserDefinedAttributes->SetValue(1);
    ASSERT_TRUE(tmp.ok());
    JTFileWriter w(9, 5);
    w.AddRawSegment(SegmentGuid(1), 4, MetaSegment(kElementA));
    w.AddRawSegment(SegmentGuid(2), 4, MetaSegment(kElementB));
    w.AddRawSegment(SegmentGuid(3), 4, MetaSegment(kElementC));
    // Index i follows the order of the AddRawSegment calls, so offsets[i] belongs to SegmentGuid(i
    // + 1).
    for (int i = 0; i < 3; ++i) offsets[i] = w.SegmentOffset(i);
    path = tmp.write("meta.jt", w.Build());
    reader = std::make_unique<ZUNOJTReaderFile>(ZUNOFileHandle(new ZUNOFile(ZUNOString(path.string()))), true, true);
    reader->GetBinaryBuffer();
    HeaderInfo info;
    ASSERT_EQ(reader->ReadHeaderAndTOCEntry(info), 0u);
    // The buffer taken for the header is given back here. A later check for a null buffer
    // therefore covers what the call under test took for itself.
    reader->ReleaseBinaryBuffer();
    // What the parse files for the three segments.
    for (int i = 0; i < 3; ++i) ZUNOJTReaderFileTestAccess::SegmentTocIndex(*reader).Insert(SegmentGuid(i + 1), i);
  }
  // The process flag and the options are static, so values left behind would reach the tests that
  // run next.
  void TearDown() override {
    ZUNOMProcSystemBase::SetChildProcess(false);
    ZUNOJTOptions::ResetForTest();
  }

  // The first number is the zero-based segment in the file, the second the GUID number. They are
  // independent: {0, 1} is segment A under its own GUID, while {1, 1} files segment B's offset
  // under A's GUID.
  void List(std::initializer_list<std::pair<int, uint32_t>> offsetAndGuid) {
    auto& list = ZUNOJTReaderFileTestAccess::MetaDataSegments(*reader);
    for (auto [segment, guid] : offsetAndGuid) list.push_back({offsets[segment], SegmentGuid(guid)});
  }
  ZUNOJTGUIDMap<std::unique_ptr<ZUNOJTMetaData>>& Map() { return ZUNOJTReaderFileTestAccess::MetaData(*reader); }
  // A GUID without a map entry gives a default GUID, so a missing object shows up as a failed
  // comparison and not as a null pointer being followed.
  _GUID ElementOf(uint32_t guid) {
    ZUNOJTMetaData* m = ZUNOJTReaderFileTestAccess::MetaDataOf(*reader, SegmentGuid(guid));
    return m ? m->GetElementGUID() : _GUID{};
  }

  // Members are destroyed in reverse order, so the reader with its file handle goes before the
  // directory that holds the file.
  TempDir tmp;
  std::filesystem::path path;
  uint64_t offsets[3] = {};
  std::unique_ptr<ZUNOJTReaderFile> reader;
};

TEST_F(MetaDataFile, PopulateFollowsTheOptionAndTheProcess) {
  enum class Option { Unregistered, Zero, One };
  struct Case { const char* name; Option option; bool child; int entries; } cases[] = {
      {"unregistered", Option::Unregistered, false, 0},
      {"zero", Option::Zero, false, 0},
      {"one", Option::One, false, 2},
      {"child process", Option::One, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // PopulateGUIDVsMetaData works once per reader, and entries would carry over between cases, so
    // each case needs a new reader.
    SetUp();
    // SetUp has registered the option and set it to 1. The reset takes that back; the unregistered
    // case stops there and must not touch the option pointer.
    ZUNOJTOptions::ResetForTest();
    if (c.option != Option::Unregistered) {
      ZUNOJTOptions::Initialize();
      ZUNOJTOptions::_pTranslateUserDefinedAttributes->SetValue(c.option == Option::One ? 1 : 0);
    }
    // This has to follow SetUp, which turns the child flag off again.
    ZUNOMProcSystemBase::SetChildProcess(c.child);
    // The list is filled in every case, so a map of size 0 comes from the option or the process
    // flag and not from an empty list.
    List({{0, 1}, {1, 2}});
    reader->PopulateGUIDVsMetaData();
    EXPECT_EQ(Map().GetSize(), c.entries);
    if (c.entries) {
      EXPECT_EQ(ElementOf(1), kElementA);
      EXPECT_EQ(ElementOf(2), kElementB);
    }
    // Being switched off is no error, and in all four cases no buffer is left behind, whether
    // segments were read or not.
    EXPECT_EQ(ZUNOEventRecorder::Count(ZUNOEventKind::Error), 0u);
    EXPECT_EQ(ZUNOJTReaderFileTestAccess::Buffer(*reader), nullptr);
  }
}

// A GUID listed twice keeps its first object; the second one is released
// (the sanitizer build reports a leak otherwise).
TEST_F(MetaDataFile, DuplicateGuidKeepsTheFirstObject) {
  // Three pairs but two GUIDs: A and then B under GUID 1, and C under GUID 3. The map ends with 2
  // entries, and GUID 1 still answers with A's element type.
  List({{0, 1}, {1, 1}, {2, 3}});
  reader->PopulateGUIDVsMetaData();
  EXPECT_EQ(Map().GetSize(), 2);
  EXPECT_EQ(ElementOf(1), kElementA);
  EXPECT_EQ(ElementOf(3), kElementC);
}

TEST_F(MetaDataFile, PopulateRunsOncePerReader) {
  List({{0, 1}});
  reader->PopulateGUIDVsMetaData();
  // This pair is valid but comes after the first call, so the second call does not read it and the
  // size stays 1. The segment list must be complete before the first call.
  ZUNOJTReaderFileTestAccess::MetaDataSegments(*reader).push_back({offsets[1], SegmentGuid(2)});
  reader->PopulateGUIDVsMetaData();
  EXPECT_EQ(Map().GetSize(), 1);
}

TEST_F(MetaDataFile, SegmentOutsideTheFileIsSkipped) {
  auto& list = ZUNOJTReaderFileTestAccess::MetaDataSegments(*reader);
  const uint64_t size = std::filesystem::file_size(path);
  list.push_back({size, SegmentGuid(7)});       // at the end
  list.push_back({size - 10, SegmentGuid(8)});  // header would not fit
  // Adding a header length to this offset wraps around in 64 bits: ~0ull + 10 is 9, which would
  // look like a place inside the file.
  list.push_back({~0ull, SegmentGuid(9)});
  // The good pair comes last, so finding it shows that the three bad ones are passed over and do
  // not end the loop.
  List({{2, 3}});
  reader->PopulateGUIDVsMetaData();
  EXPECT_EQ(Map().GetSize(), 1);
  EXPECT_EQ(ElementOf(3), kElementC);
}

// The model's meta-data list, by document type and scene graph.
class ModelMetaData : public MetaDataFile {
protected:
  std::vector<std::pair<_GUID, std::string>> Read(ZUNOJTDataDoc& model) {
    std::vector<std::pair<_GUID, std::string>> out;
    // GetMetaData gives null for an index past the end, which ends the loop without a count. The
    // element type tells which segment an object was read from, the name which pair asked for it.
    for (int i = 0; ZUNOJTMetaData* m = model.GetMetaData(i); ++i) {
      ZUNOString name;
      m->GetName(name);
      out.emplace_back(m->GetElementGUID(), name.toUTF8());
    }
    return out;
  }
};

TEST_F(ModelMetaData, AssemblyReadsOnlyThePairsTheModelHolds) {
  // This model has neither pairs nor a scene graph, so nothing is read although the file holds
  // three segments.
  ZUNOJTData model(true, false, true);
  model.GetHeaderInfo().documentType = ZUNOString("Assembly");
  reader->ProcessJTMetaData(&model);
  EXPECT_EQ(model.GetMetaData(0), nullptr);
}

TEST_F(ModelMetaData, PartDocumentCollectsDownToTheParts) {
  // partition 1 -> instance 2 -> part 3, and partition 1 -> part 4 -> group 5
  SceneGraphBuilder g;
  g.Partition(1, {2, 4}).Instance(2, 3).Part(3).Part(4, {5}).Group(5, {}).Build();
  g.Node(1)->AddMetaDataGUIDAndName(SegmentGuid(1), ZUNOString("root"));
  g.Node(2)->AddMetaDataGUIDAndName(SegmentGuid(2), ZUNOString("instance"));
  g.Node(3)->AddMetaDataGUIDAndName(SegmentGuid(3), ZUNOString("part"));
  g.Node(3)->AddMetaDataGUIDAndName(SegmentGuid(9), ZUNOString("no entry"));
  // GUID 1 does have a segment, so if the walk went below part 4, a further object named "below a
  // part" would appear in the list.
  g.Node(5)->AddMetaDataGUIDAndName(SegmentGuid(1), ZUNOString("below a part"));
  ZUNOJTData model(true, false, true);
  model.GetHeaderInfo().documentType = ZUNOString("Part");
  model.SetLSGData(g.Release());
  // With this flag set the model owns the scene graph that Release handed over, and deletes it.
  model.SetFlagLSGFromFile(true);

  reader->ProcessJTMetaData(&model);
  // Objects come in the order of the walk, a parent before its child. GUID 9 is missing because
  // SetUp filed only GUIDs 1 to 3 in the segment index.
  const std::vector<std::pair<_GUID, std::string>> once = {
      {kElementA, "root"}, {kElementB, "instance"}, {kElementC, "part"}};
  EXPECT_EQ(Read(model), once);
  EXPECT_EQ(model.GetMetaDataGUIDsVsName().size(), 4u);  // the GUID without entry is kept but not read
  EXPECT_EQ(ZUNOJTReaderFileTestAccess::Buffer(*reader), nullptr);

  // The pairs are not cleared: a second call collects and reads them again.
  reader->ProcessJTMetaData(&model);
  // The second call appends four more pairs, which makes eight, six of them with a segment. All
  // six are read and added to the three objects already there: 3 + 6 = 9. Clearing the pairs first
  // would give 6.
  EXPECT_EQ(Read(model).size(), 9u);
}

// A part ends the walk: what lies below it gives no pairs.
TEST_F(ModelMetaData, PartEndsTheWalk) {
  SceneGraphBuilder g;
  g.Partition(1, {2}).Part(2, {3}).Group(3, {}).Build();
  ZUNOJTData model(true, false, true);
  model.GetHeaderInfo().documentType = ZUNOString("Part");
  g.Node(2)->AddMetaDataGUIDAndName(SegmentGuid(2), ZUNOString("part"));
  g.Node(3)->AddMetaDataGUIDAndName(SegmentGuid(3), ZUNOString("below"));
  // Calling the walk directly tests the collecting alone, with no segment read. The part's own
  // pair is taken before the walk ends. The builder keeps the graph, as Release is not called.
  reader->ProcessPartJTMetaData(g.Node(2), model);
  ASSERT_EQ(model.GetMetaDataGUIDsVsName().size(), 1u);
  EXPECT_EQ(model.GetMetaDataGUIDsVsName()[0].second, ZUNOString("part"));
}

TEST_F(ModelMetaData, OptionOffReadsNothing) {
  ZUNOJTOptions::_pTranslateUserDefinedAttributes->SetValue(0);
  SceneGraphBuilder g;
  g.Partition(1, {}).Build();
  g.Node(1)->AddMetaDataGUIDAndName(SegmentGuid(1), ZUNOString("root"));
  ZUNOJTData model(true, false, true);
  model.GetHeaderInfo().documentType = ZUNOString("Part");
  model.SetLSGData(g.Release());
  model.SetFlagLSGFromFile(true);
  reader->ProcessJTMetaData(&model);
  // Null is passed while the option is off, so this shows only that a null model is accepted in
  // that state.
  reader->ProcessJTMetaData(nullptr);
  EXPECT_EQ(model.GetMetaData(0), nullptr);
  // The option is tested before the walk: not even the root's pair is collected.
  EXPECT_TRUE(model.GetMetaDataGUIDsVsName().empty());
}

// An instance whose child points back at it: the walk ends.
TEST(PartMetaDataWalk, CycleThroughAnInstanceEnds) {
  // Both nodes live on the stack, so SetChild must not take ownership. The walk takes a's pair,
  // then b's, meets a again and stops, which gives 2 pairs. Without a stop at visited nodes it
  // would not end.
  ZUNOJTInstanceNodeData a, b;
  a.SetChild(&b);
  b.SetChild(&a);
  a.AddMetaDataGUIDAndName(SegmentGuid(1), ZUNOString("a"));
  b.AddMetaDataGUIDAndName(SegmentGuid(2), ZUNOString("b"));
  ZUNOJTData model(true, false, true);
  ZUNOJTReaderFile reader(ZUNOFileHandle(), true, true);
  reader.ProcessPartJTMetaData(&a, model);
  EXPECT_EQ(model.GetMetaDataGUIDsVsName().size(), 2u);
  reader.ProcessPartJTMetaData(nullptr, model);
  EXPECT_EQ(model.GetMetaDataGUIDsVsName().size(), 2u);
}

// User properties of the product structure, from the reader's map.
class AssemblyMetaData : public ::testing::Test {
protected:
  void SetUp() override {
    // The reader has no file. Its map is filled by hand below, which stands in for
    // PopulateGUIDVsMetaData.
    reader = std::make_unique<ZUNOJTReaderFile>(ZUNOFileHandle(), true, true);
    for (uint32_t i = 1; i <= 2; ++i) {
      auto m = std::make_unique<ZUNOJTMetaData>();
      // containers[0] belongs to SegmentGuid(1) and containers[1] to SegmentGuid(2). The fixture
      // keeps its own handles, so a test can compare what a node received with what the map object
      // holds.
      containers[i - 1] = ZUNOPropertyContainerHandle(new ZUNOPropertyContainer({}, ZUNOString("c")));
      ZUNOJTMetaDataTestAccess::SetUserProperties(*m, containers[i - 1]);
      ZUNOJTReaderFileTestAccess::MetaData(*reader).Insert(SegmentGuid(i), std::move(m));
    }
  }
  // The handle starts empty and stays invalid for a node that was given no properties, which is
  // what the IsValid checks rely on.
  static ZUNOPropertyContainerHandle DefProperties(const ZUNOJTBaseNodeData* n) {
    ZUNOPropertyContainerHandle h;
    n->GetNodeDefUserProperties(h);
    return h;
  }
  // The name is not set in SetUp. It gets into the mapped object when ProcessAssemblyMetaData
  // handles a pair with that GUID.
  static std::string NameOf(ZUNOJTReaderFile& r, uint32_t guid) {
    ZUNOJTMetaData* m = ZUNOJTReaderFileTestAccess::MetaDataOf(r, SegmentGuid(guid));
    ZUNOString name;
    if (m) m->GetName(name);
    return name.toUTF8();
  }
  std::unique_ptr<ZUNOJTReaderFile> reader;
  ZUNOPropertyContainerHandle containers[2];
};

TEST_F(AssemblyMetaData, InstanceChildDecidesWhereThePropertiesGo) {
  // partition 1 -> instance 2 -> meta node 3; partition 1 -> instance 4 -> part 5
  SceneGraphBuilder g;
  g.Partition(1, {2, 4}).Instance(2, 3).Meta(3, {}).Instance(4, 5).Part(5).Build();
  // Only the root is given the reader, and nodes 2 and 4 have to reach it from there. Without it
  // they would get no properties.
  g.Node(1)->SetJTReader(reader.get());
  g.Node(2)->AddMetaDataGUIDAndName(SegmentGuid(1), ZUNOString("first"));
  // GUID 9 has no object in the map. The pair is skipped and the next one, for GUID 2, still takes
  // effect.
  g.Node(4)->AddMetaDataGUIDAndName(SegmentGuid(9), ZUNOString("absent"));
  g.Node(4)->AddMetaDataGUIDAndName(SegmentGuid(2), ZUNOString("second"));

  reader->ProcessAssemblyMetaData(g.Node(2));
  reader->ProcessAssemblyMetaData(g.Node(4));
  // Where the instance's child is a meta node, the child receives the container; where it is a
  // part, the instance keeps it. The processed mark goes to the child either way, so part 5 is
  // marked without getting properties.
  EXPECT_FALSE(DefProperties(g.Node(2)).IsValid());
  EXPECT_TRUE(DefProperties(g.Node(3)) == containers[0]);
  EXPECT_TRUE(DefProperties(g.Node(4)) == containers[1]);
  EXPECT_FALSE(DefProperties(g.Node(5)).IsValid());
  EXPECT_TRUE(g.Node(3)->IsMetaDataProcessed());
  EXPECT_TRUE(g.Node(5)->IsMetaDataProcessed());
  EXPECT_EQ(NameOf(*reader, 1), "first");
  EXPECT_EQ(NameOf(*reader, 2), "second");

  // Once per child: a second visit changes nothing.
  g.Node(2)->AddMetaDataGUIDAndName(SegmentGuid(2), ZUNOString("again"));
  // If this visit were carried out, the new pair would give node 3 containers[1] and rename object
  // 2 to "again". The mark on node 3 prevents both.
  reader->ProcessAssemblyMetaData(g.Node(2));
  EXPECT_TRUE(DefProperties(g.Node(3)) == containers[0]);
  EXPECT_EQ(NameOf(*reader, 2), "second");
}

TEST_F(AssemblyMetaData, PartitionGivesItsPropertiesToItsChildren) {
  // partition 1 -> part 2, meta node 3; the last pair's container remains.
  SceneGraphBuilder g;
  g.Partition(1, {2, 3}).Part(2).Meta(3, {}).Build();
  g.Node(1)->SetJTReader(reader.get());
  g.Node(1)->AddMetaDataGUIDAndName(SegmentGuid(2), ZUNOString("x"));
  g.Node(1)->AddMetaDataGUIDAndName(SegmentGuid(1), ZUNOString("y"));
  reader->ProcessAssemblyMetaData(g.Node(1));
  // The pairs run in the order 2, 1, so containers[1] is set first and containers[0] replaces it.
  // The container lands on the partition itself. Both children are only checked for the processed
  // mark, which the partition does not get.
  EXPECT_TRUE(DefProperties(g.Node(1)) == containers[0]);
  EXPECT_FALSE(DefProperties(g.Node(2)).IsValid());
  EXPECT_TRUE(g.Node(2)->IsMetaDataProcessed());
  EXPECT_TRUE(g.Node(3)->IsMetaDataProcessed());
  EXPECT_FALSE(g.Node(1)->IsMetaDataProcessed());

  // Meta node below a group: owner is the parent unless the node is a partition.
  ZUNOJTGroupNodeData* parent = g.NodeAs<ZUNOJTGroupNodeData>(1);
  ZUNOJTBaseNodeData* fresh = g.Node(3);
  // The call above already marked node 3. Unless the mark is taken back, the check below would
  // pass even if the next call did nothing.
  fresh->SetMetaDataIsProcessed(false);
  reader->ProcessAssemblyMetaNodeData(parent, fresh);
  EXPECT_TRUE(fresh->IsMetaDataProcessed());
  reader->ProcessAssemblyMetaNodeData(nullptr, fresh);
  reader->ProcessAssemblyMetaData(nullptr);
}

TEST_F(AssemblyMetaData, NodesWithoutReaderGetNothing) {
  SceneGraphBuilder g;
  g.Partition(1, {2}).Instance(2, 3).Part(3).Build();
  g.Node(2)->AddMetaDataGUIDAndName(SegmentGuid(1), ZUNOString("first"));
  // The map has an object for GUID 1, but no node was given a reader, so the properties are not
  // handed out. The child is marked all the same, and a marked child is not handled again, so
  // SetJTReader belongs before the first visit.
  reader->ProcessAssemblyMetaData(g.Node(2));
  EXPECT_FALSE(DefProperties(g.Node(2)).IsValid());
  EXPECT_TRUE(g.Node(3)->IsMetaDataProcessed());
}

TEST(IdentifierMaps, ShapeGuidsPartNamesAndGetters) {
  ZUNOJTReaderFile r(ZUNOFileHandle(), true, true);
  std::vector<std::vector<_GUID>> lists = {{SegmentGuid(1), SegmentGuid(2)}, {}, {SegmentGuid(1)}};
  // The lists are flattened in order, with repeated GUIDs kept and the empty list adding nothing.
  // Each call appends 3 entries, so two calls give 6.
  r.AddShapeGUIDs(lists);
  r.AddShapeGUIDs(lists);
  const std::vector<_GUID> flat = {SegmentGuid(1), SegmentGuid(2), SegmentGuid(1),
                                   SegmentGuid(1), SegmentGuid(2), SegmentGuid(1)};
  EXPECT_EQ(ZUNOJTReaderFileTestAccess::ShapeLODGuids(r), flat);

  ZUNOString name("Bolt");
  ZUNODynamicArray<_GUID> first{SegmentGuid(5)}, second{SegmentGuid(6), SegmentGuid(7)};
  r.AddToPnameGUIDMap(name, first);
  r.AddToPnameGUIDMap(name, second);
  // The 9 is there to show what happens to the caller's array: an unknown name leaves it alone, a
  // known one replaces it. The result is the first list filed for "Bolt"; the second one did not
  // overwrite or extend it.
  ZUNODynamicArray<_GUID> out{SegmentGuid(9)};
  r.GetGUIDFromPName(ZUNOString("Nut"), out);
  EXPECT_TRUE(out == ZUNODynamicArray<_GUID>{SegmentGuid(9)});
  r.GetGUIDFromPName(name, out);
  EXPECT_TRUE(out == first);

  auto owned = std::make_unique<ZUNOJTCADTag>(ZUNODynamicArray<int>{1}, ZUNODynamicArray<int>{2});
  ZUNOJTCADTag* tag = owned.get();
  ZUNOJTReaderFileTestAccess::CADTags(r).Insert(SegmentGuid(1), std::move(owned));
  // The address 0x1 is only compared and never followed. It tells an output left untouched from
  // one set to null.
  ZUNOJTCADTag* gotTag = reinterpret_cast<ZUNOJTCADTag*>(0x1);
  r.GetCADTagFromGUID(SegmentGuid(2), gotTag);
  EXPECT_EQ(gotTag, reinterpret_cast<ZUNOJTCADTag*>(0x1));
  r.GetCADTagFromGUID(SegmentGuid(1), gotTag);
  // The caller gets the map's own pointer. The reader still owns the tag, so the caller must not
  // delete it.
  EXPECT_EQ(gotTag, tag);

  ZUNOHashList<int> ids;
  ids.Add(4);
  ids.Add(8);
  ZUNOJTReaderFileTestAccess::BodyIds(r).Insert(SegmentGuid(1), ids);
  ZUNOHashList<int> gotIds;
  // The -1 survives a lookup that fails. A lookup that succeeds replaces the list: the size is
  // then 2 and not 3.
  gotIds.Add(-1);
  r.GetBodyIDFromGUID(SegmentGuid(3), gotIds);
  ASSERT_EQ(gotIds.GetSize(), 1);
  r.GetBodyIDFromGUID(SegmentGuid(1), gotIds);
  ASSERT_EQ(gotIds.GetSize(), 2);
  EXPECT_EQ(gotIds[0], 4);
  EXPECT_TRUE(gotIds.Contains(8));
}

// h = 31 h + c over the text's characters, unsigned 32-bit (the host hash).
uint32_t TextHash(const std::string& s) {
  uint32_t h = 0;
  // The sum wraps modulo 2^32. "JT_" gives 74, then 31 * 74 + 84 = 2378, then 31 * 2378 + 95 =
  // 73813; for "JT_Face12" the first wrap comes at the "e".
  for (unsigned char c : s) h = 31 * h + c;
  return h;
}

TEST(TagID, HashOfThePrefixedText) {
  // The hashed text is "JT_", the prefix and the number in decimal, with a minus sign where
  // needed. The smallest int is written as a difference because 2147483648 does not fit an int.
  struct Case { const char* prefix; int n; const char* text; } cases[] = {
      {"Face", 12, "JT_Face12"}, {"Face", -3, "JT_Face-3"}, {"Edge", 0, "JT_Edge0"},
      {"", 2147483647, "JT_2147483647"}, {"Body", -2147483647 - 1, "JT_Body-2147483648"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ZUNOJTIdentifierTagIDGenerator::GenerateTagID(ZUNOString(c.prefix), c.n), TextHash(c.text));
  }
  EXPECT_EQ(TextHash("JT_Face12"), 0x101371f3u);  // pins the hash itself
}

}  // namespace

namespace {
// Through the document: the parse lists the meta-data segments in offset
// order, the pre-processing reads them into the reader's map.
TEST(MetaDataThroughTheDocument, PreProcessFillsTheReadersMap) {
  // The same file is loaded with the option at 0 and at 1. Pre-processing succeeds both times, and
  // only the map's size differs.
  for (int option : {0, 1}) {
    SCOPED_TRACE(option);
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    testjt::SceneFile f(9, 5);
    f.Partition(1, u"", {2});
    f.Add(testjt::NodeKind::Part, 2);
    // The writer already carries the scene graph, and the two meta-data segments are added to it.
    // GUID 2 holds element type C here, not B as in the fixture.
    JTFileWriter w = f.Writer();
    w.AddRawSegment(SegmentGuid(1), 4, MetaSegment(kElementA));
    w.AddRawSegment(SegmentGuid(2), 4, MetaSegment(kElementC));
    auto path = dir.write("uda.jt", w.Build());
    ZUNOJTDocument doc(true, false);
    doc.SetFileHandle(ZUNOFileHandle(new ZUNOFile(ZUNOFilePath(ZUNOString::FromUTF8(path.string())))));
    ZUNOOptions options;
    options.Add(ZUNOOption(ZUNOString("TranslateUserDefinedAttributes"), option));
    // The option goes in as a user option of the document, before the header is loaded, and not
    // through SetValue as in the fixture.
    doc.SetUserOptions(options);
    ASSERT_EQ(doc.DoLoadHeader(), 0u);
    EXPECT_EQ(doc.DoPreProcess(), 0u);
    auto& map = ZUNOJTReaderFileTestAccess::MetaData(*doc.GetJTReader());
    EXPECT_EQ(map.GetSize(), option ? 2 : 0);
    if (option) {
      ZUNOJTMetaData* m = ZUNOJTReaderFileTestAccess::MetaDataOf(*doc.GetJTReader(), SegmentGuid(2));
      ASSERT_TRUE(m);
      EXPECT_EQ(m->GetElementGUID(), kElementC);
    }
    // There is no fixture here to clean up, so each round resets the static options itself.
    ZUNOJTOptions::ResetForTest();
  }
}
}  // namespace
