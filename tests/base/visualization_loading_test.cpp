// On-demand loading of shape LODs: which segments load for each LODIdentifier,
// the one-pass pre-read, events, a second load, Lumvex after visualization,
// missing and unreadable segments, and the per-face colours of a mesh.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

#include "ElementWriter.h"
#include "FaceOutput.h"
#include "HandMesh.h"
#include "JTCheck.h"
#include "JTFaceColours.h"
#include "JTFormatConstants.h"
#include "MeshTestEncoder.h"
#include "ReaderFileAccess.h"
#include "SceneFile.h"
#include "ShapeLODWriter.h"
#include "ShapeLODAccess.h"
#include "TempDir.h"
#include "ZUNOEvents.h"
#include "ZUNOException.h"
#include "ZUNOJTConstants.h"
#include "ZUNOJTData.h"
#include "ZUNOJTIxoTriStrips.h"
#include "ZUNOJTDocument.h"
#include "ZUNOJTOptions.h"
#include "ZUNOJTReaderMemory.h"
#include "ZUNOJTShapeLOD.h"
#include "ZUNOJTTocSegment.h"
#include "ZUNOJTVisualEntity.h"

namespace {
using testjt::NodeKind;

// Shape segment k of the fixture.
_GUID G(uint32_t k) { return JTFileWriter::Guid(0x5a000000 + k, 0x10, 0x20, 0x3132333435363738ull); }

// What each shape LOD stand-in saw when it was read.
struct Read {
  _GUID segment;
  bool bytesMode;
  uint8_t first;       // first data byte after the element header
  uint64_t remaining;  // bytes from there to the end of the segment
};
std::vector<Read> g_reads;
_GUID g_throwFor{};

class StandInLOD : public ZUNOJTShapeLOD {
public:
  using ZUNOJTShapeLOD::ZUNOJTShapeLOD;
  ZUNOResult Read(ZUNOJTReader* reader) override {
    const uint64_t remaining = reader->GetRemaining();
    g_reads.push_back({GetSegmentGUID(), IsBytesMode(), reader->ReadByte(), remaining});
    if (GetSegmentGUID() == g_throwFor) throw Zk_Exception(ZUNOJTReadProblemText());
    return 0;
  }
};
ZUNOJTShapeLOD* MakeStandIn(const _GUID& type, bool bytesMode) { return new StandInLOD(type, bytesMode); }

// Element of shape segment k: a shape LOD element of the given type whose
// data starts with the byte k, then `extra` bytes.
std::vector<uint8_t> ShapeSegment(uint8_t k, const _GUID& type = jt::kTriStripSetLODGuid, size_t extra = 7) {
  std::vector<uint8_t> data(1 + extra, 0xEE);
  data[0] = k;
  testjt::ElementStream s(9);
  s.Element(type, 100 + k, data);
  return s.bytes();
}

// Two parts, each with two levels of detail: part 2 -> range LOD 3 -> shapes
// 4 (G1) and 5 (G2); part 6 -> range LOD 7 -> shapes 8 (G3) and 9 (G4).
struct Fixture {
  testjt::SceneFile scene{9, 5};
  std::vector<std::pair<_GUID, std::vector<uint8_t>>> segments;
  uint32_t shapeGuids[4] = {1, 2, 3, 4};

  Fixture() {
    for (uint8_t k = 1; k <= 4; ++k) segments.push_back({G(k), ShapeSegment(k)});
  }
  JTFileWriter Writer() {
    scene.Partition(1, u"", {2, 6});
    scene.Add(NodeKind::Part, 2, {3}).Name(u"PartA");
    scene.Add(NodeKind::RangeLOD, 3, {4, 5});
    scene.Add(NodeKind::Part, 6, {7}).Name(u"PartB");
    scene.Add(NodeKind::RangeLOD, 7, {8, 9});
    const int shapes[4] = {4, 5, 8, 9};
    for (int i = 0; i < 4; ++i)
      scene.Add(NodeKind::TriStrip, shapes[i]).lateLoaded = {{u"JT_LLPROP_SHAPEIMPL", G(shapeGuids[i]), 6}};
    JTFileWriter w = scene.Writer();
    for (const auto& s : segments) w.AddRawSegment(s.first, 6, s.second);
    return w;
  }
};

class Visualization : public ::testing::Test {
protected:
  // The stand-in records its reads in one vector, in decoding order: the
  // segments are decoded on the calling thread here (worker threads have
  // tests of their own).
  void SetUp() override {
    setenv("ZUNOJTDecodeThreads", "1", 1);
    jt::ReloadSwitchesForTest();
    ASSERT_TRUE(dir.ok());
    ZUNOEventRecorder::Clear();
    g_reads.clear();
    g_throwFor = _GUID{};
  }
  void TearDown() override {
    doc.reset();
    ZUNOJTOptions::ResetForTest();
    ZUNOEventRecorder::Clear();
    unsetenv("ZUNOJTDecodeThreads");
    jt::ReloadSwitchesForTest();
  }

  // Loads the file through a document (LODIdentifier as a user option, or not given).
  void Load(const std::vector<uint8_t>& bytes, int lod = 0, bool giveLod = false) {
    auto path = dir.write("parts.jt", bytes);
    doc = std::make_unique<ZUNOJTDocument>(true, false);
    doc->SetFileHandle(ZUNOFileHandle(new ZUNOFile(ZUNOFilePath(ZUNOString::FromUTF8(path.string())))));
    ZUNOOptions options;
    if (giveLod) options.Add(ZUNOOption(ZUNOString("LODIdentifier"), lod));
    doc->SetUserOptions(options);
    ASSERT_EQ(doc->DoLoadHeader(), 0u);
    ZUNOJTReaderFileTestAccess::SetShapeLODMaker(*doc->GetJTReader(), MakeStandIn);
    ZUNOEventRecorder::Clear();
    ZUNOFile::ResetOpenCountForTest();
  }
  // The segment GUID of each shape LOD of each group.
  std::vector<std::vector<_GUID>> Groups() {
    std::vector<std::vector<_GUID>> out;
    ZUNOJTDataDoc* model = doc->GetJTDoc();
    for (int g = 0; g < model->GetShapeCount(); ++g) {
      out.emplace_back();
      for (const auto& lod : model->GetShape(g)) out.back().push_back(lod->GetSegmentGUID());
    }
    return out;
  }
  std::vector<_GUID> ReadSegments() {
    std::vector<_GUID> out;
    for (const auto& r : g_reads) out.push_back(r.segment);
    return out;
  }
  static std::vector<std::string> Texts(ZUNOEventKind kind) { return ZUNOEventRecorder::Texts(kind); }

  TempDir dir;
  std::unique_ptr<ZUNOJTDocument> doc;
};

TEST_F(Visualization, LODIdentifierChoosesTheSegments) {
  struct Case { const char* name; bool given; int lod; uint32_t first, second; } cases[] = {
      {"not given (default 1)", false, 0, 1, 3}, {"-1", true, -1, 1, 3}, {"0", true, 0, 1, 3},
      {"1", true, 1, 1, 3}, {"2", true, 2, 2, 4}, {"3 (too large)", true, 3, 1, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Fixture f;
    Load(f.Writer().Build(), c.lod, c.given);
    ZUNOJTVisualEntityHandle root;
    ASSERT_EQ(doc->ProcessVisualization(root), 0u);
    EXPECT_EQ(Groups(), (std::vector<std::vector<_GUID>>{{G(c.first)}, {G(c.second)}}));
    EXPECT_EQ(ReadSegments(), (std::vector<_GUID>{G(c.first), G(c.second)}));
    // Positioned after the element header, over the rest of the segment.
    EXPECT_EQ(g_reads[0].first, c.first);
    EXPECT_EQ(g_reads[0].remaining, 8u);
    EXPECT_FALSE(g_reads[0].bytesMode);
    // One open for the pre-read of every listed segment, whatever the level.
    EXPECT_EQ(ZUNOFile::OpenCountForTest(), 1);
    auto& loaded = ZUNOJTReaderFileTestAccess::LoadedSegments(*doc->GetJTReader());
    EXPECT_EQ(loaded.GetSize(), 4);
    for (uint32_t k = 1; k <= 4; ++k) {
      std::pair<ZUNOJTReaderMemory*, int> e(nullptr, -1);
      ASSERT_TRUE(loaded.Find(G(k), e));
      EXPECT_EQ(e.second, static_cast<int>(k));  // the scene graph is entry 0
      EXPECT_EQ(e.first == nullptr, k == c.first || k == c.second) << k;
    }
    EXPECT_TRUE(doc->GetJTDoc()->IsVisualizationProcessed());
    ASSERT_TRUE(root.IsValid());
    EXPECT_EQ(root->GetChildrenCount(), 2);
    EXPECT_TRUE(Texts(ZUNOEventKind::Error).empty());
    TearDown();
  }
}

TEST_F(Visualization, EventsAndASecondCall) {
  Fixture f;
  Load(f.Writer().Build());
  ZUNOJTVisualEntityHandle root;
  ASSERT_EQ(doc->ProcessVisualization(root), 0u);
  EXPECT_EQ(Texts(ZUNOEventKind::ConversionStage),
            std::vector<std::string>{"Visualization Load count=2 weight=0.5 flag=1"});
  EXPECT_EQ(Texts(ZUNOEventKind::StartEntity),
            (std::vector<std::string>{"Visualization Load, JT Visualization Load, 0",
                                      "Visualization Load, JT Visualization Load, 1"}));
  EXPECT_EQ(Texts(ZUNOEventKind::StageFinished),
            std::vector<std::string>{"Visualization Load count=2 weight=0.5 flag=1"});

  ZUNOEventRecorder::Clear();
  g_reads.clear();
  ZUNOJTVisualEntityHandle again;
  EXPECT_EQ(doc->ProcessVisualization(again), 0u);
  EXPECT_TRUE(ZUNOEventRecorder::Events().empty());
  EXPECT_TRUE(g_reads.empty());
  EXPECT_TRUE(again == root);
  EXPECT_EQ(Groups().size(), 2u);
}

// The pre-read map is filled: Lumvex reads each segment it needs again, each
// with its own open, and in bytes mode. The lists kept from the first load
// are narrowed by the LODIdentifier rule to one list (here the first).
TEST_F(Visualization, LumvexAfterVisualizationReadsAgain) {
  Fixture f;
  Load(f.Writer().Build());
  ZUNOJTVisualEntityHandle root;
  ASSERT_EQ(doc->ProcessVisualization(root), 0u);
  ZUNOFile::ResetOpenCountForTest();
  ZUNOEventRecorder::Clear();
  g_reads.clear();
  ZUNOJTVisualEntityHandle lumvex;
  ASSERT_EQ(doc->ProcessLumvex(lumvex), 0u);
  EXPECT_EQ(ReadSegments(), (std::vector<_GUID>{G(1)}));
  for (const auto& r : g_reads) EXPECT_TRUE(r.bytesMode);
  EXPECT_EQ(ZUNOFile::OpenCountForTest(), 1);
  EXPECT_TRUE(doc->GetJTDoc()->IsLumvexProcessed());
  EXPECT_EQ(Texts(ZUNOEventKind::StartEntity), std::vector<std::string>{"Lumvex Load, JT Lumvex Load, 0"});
  EXPECT_EQ(doc->GetJTDoc()->GetShapeGUIDLists(), (std::vector<std::vector<_GUID>>{{G(1)}}));
  // The model's groups now hold both loads; the tree was built by the first.
  EXPECT_EQ(Groups().size(), 3u);
  EXPECT_TRUE(lumvex == root);
}

TEST_F(Visualization, MissingSegmentStopsTheLoad) {
  Fixture f;
  f.shapeGuids[2] = 9;  // part B's first level names a segment the file lacks
  Load(f.Writer().Build());
  ZUNOJTVisualEntityHandle root;
  EXPECT_EQ(doc->ProcessVisualization(root), 0x1000001u);
  EXPECT_EQ(Groups(), (std::vector<std::vector<_GUID>>{{G(1)}}));
  EXPECT_FALSE(doc->GetJTDoc()->IsVisualizationProcessed());
  EXPECT_EQ(Texts(ZUNOEventKind::StartEntity),
            std::vector<std::string>{"Visualization Load, JT Visualization Load, 0"});
  EXPECT_EQ(Texts(ZUNOEventKind::StageFinished).size(), 1u);
  EXPECT_TRUE(Texts(ZUNOEventKind::Error).empty());
}

// A shape whose reading fails is dropped with its error event; the rest loads.
TEST_F(Visualization, FailingShapeReadIsDropped) {
  Fixture f;
  Load(f.Writer().Build());
  g_throwFor = G(1);
  ZUNOJTVisualEntityHandle root;
  EXPECT_EQ(doc->ProcessVisualization(root), 0u);
  EXPECT_EQ(Groups(), (std::vector<std::vector<_GUID>>{{G(3)}}));
  EXPECT_EQ(Texts(ZUNOEventKind::Error), std::vector<std::string>{"Encountered problem in reading input JT file."});
  EXPECT_TRUE(doc->GetJTDoc()->IsVisualizationProcessed());
  EXPECT_EQ(root->GetChildrenCount(), 1);
}

TEST_F(Visualization, ElementKindDecides) {
  struct Case { const char* name; _GUID type; bool loads; } cases[] = {
      {"tri-strip set", jt::kTriStripSetLODGuid, true},
      {"polygon set", jt::kPolygonSetLODGuid, true},
      {"polyline set", jt::kPolylineSetLODGuid, false},
      {"other", jt::kGroupNodeGuid, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Fixture f;
    f.segments[2].second = ShapeSegment(3, c.type);
    Load(f.Writer().Build());
    ZUNOJTVisualEntityHandle root;
    EXPECT_EQ(doc->ProcessVisualization(root), 0u);
    if (c.loads) {
      EXPECT_EQ(Groups(), (std::vector<std::vector<_GUID>>{{G(1)}, {G(3)}}));
      EXPECT_EQ(doc->GetJTDoc()->GetShape(1)[0]->GetElementObjectType(), c.type);
    } else {
      EXPECT_EQ(Groups(), (std::vector<std::vector<_GUID>>{{G(1)}}));
    }
    EXPECT_TRUE(Texts(ZUNOEventKind::Error).empty());
    TearDown();
  }
}

// A segment cut short by the end of the file is read as far as it goes.
TEST_F(Visualization, TruncatedSegmentGivesTheBytesThatAreThere) {
  Fixture f;
  f.segments[3].second = ShapeSegment(4, jt::kTriStripSetLODGuid, 40);
  JTFileWriter w = f.Writer();
  const size_t full = w.Build().size();
  w.TruncateTo(full - 30);
  Load(w.Build(), 2, true);
  ZUNOJTVisualEntityHandle root;
  EXPECT_EQ(doc->ProcessVisualization(root), 0u);
  ASSERT_EQ(g_reads.size(), 2u);
  EXPECT_EQ(g_reads[1].segment, G(4));
  EXPECT_EQ(g_reads[1].remaining, 41u - 30u);
}

TEST_F(Visualization, SegmentReadsAreBoundedByTheFile) {
  Fixture f;
  Load(f.Writer().Build());
  ZUNOJTReaderFile& reader = *doc->GetJTReader();
  ZUNOJTTocSegment* toc = reader.GetTocHandle().get();
  ASSERT_NE(toc, nullptr);
  const uint64_t size = doc->GetFileHandle()->GetFileSize();
  TOCEntry& last = toc->GetEntries()[4];
  struct Case { const char* name; uint64_t offset; uint32_t length; int index; bool made; uint64_t bytes; } cases[] = {
      {"as listed", last.segmentOffset, last.segmentLength, 4, true, last.segmentLength},
      {"length past the end", last.segmentOffset, 0xFFFFFFFFu, 4, true, size - last.segmentOffset},
      {"offset at the end", size, 10, 4, false, 0},
      {"offset far past the end", 1ull << 40, 10, 4, false, 0},
      {"offset beyond a signed 64-bit seek", ~0ull, 10, 4, false, 0},
      {"index outside the table", last.segmentOffset, 10, 5, false, 0},
      {"negative index", last.segmentOffset, 10, -1, false, 0},
  };
  const TOCEntry kept = last;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    last.segmentOffset = c.offset;
    last.segmentLength = c.length;
    std::unique_ptr<ZUNOJTReaderMemory> m(ZUNOJTReaderFileTestAccess::CreateMemoryReaderForSegment(reader, c.index, nullptr));
    ASSERT_EQ(m != nullptr, c.made);
    if (m) {
      EXPECT_EQ(m->GetLength(), c.bytes);
      EXPECT_EQ(m->GetMajorVersion(), 9);
    }
  }
  last = kept;
  EXPECT_EQ(ZUNOFile::OpenCountForTest(), 5);  // each call with a usable index opens and closes
}

// A part placed N times names one shape segment in N shape lists: the
// segment is read and decoded once, each instance gets a LOD of its own that
// serves the same faces and edges as a single placement (the edge output
// releases a mesh, so one shared LOD would give the later instances none),
// and a segment that fails fires its error event once.
namespace {
int g_decodes = 0;
class CountingLOD : public ZUNOJTShapeLOD {
public:
  using ZUNOJTShapeLOD::ZUNOJTShapeLOD;
  ZUNOResult Read(ZUNOJTReader* reader) override {
    ++g_decodes;
    return ZUNOJTShapeLOD::Read(reader);
  }
};
ZUNOJTShapeLOD* MakeCounting(const _GUID& type, bool bytesMode) { return new CountingLOD(type, bytesMode); }

// A JT 9 tri-strip set element: a tetrahedron of two groups, its four
// positions' coordinates lossless.
std::vector<uint8_t> MeshSegment(bool broken) {
  shapew::Body b(9);
  b.version(1).version(1).w().i64(0x1);
  b.version(1).w().i32(0);
  b.version(1);
  b.w().raw(EncodeRepData(EncodeTestMesh({{{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}}, {0, 0, 1, 1}}).streams, 9));
  b.w().i64(0x1).u8(0).u8(0).u8(0).u8(0).i32(4).i32(0);
  b.losslessCoordinates({{0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}, broken ? 1 << 24 : 4);
  b.w().i16(1);
  testjt::ElementStream s(9);
  s.Element(jt::kTriStripSetLODGuid, 100, b.bytes());
  return s.bytes();
}

// Every face of every visual child, then every child's edges, as the host
// takes them.
struct ChildOutput {
  std::vector<FaceRead> faces;
  std::vector<std::vector<float>> polylines;
};
std::vector<ChildOutput> ServeChildren(const ZUNOJTVisualEntityHandle& root) {
  ZUNODynamicArray<ZUNOJTVisualEntityHandle> children;
  root->GetChildrens(children);
  std::vector<ChildOutput> out(static_cast<size_t>(children.GetSize()));
  for (int c = 0; c < children.GetSize(); ++c) {
    ZUNOJTIxoTriStripsHandle mesh;
    if (!children[c]->GetVisualMesh(mesh).IsSuccess()) continue;
    for (int f = 0; f < mesh->GetNumberOfFaces(); ++f) {
      FaceArrays a;
      mesh->GetFaceFacets(f, a.points, a.normals, a.tessellation, a.texCoords, a.colours, 1.0);
      out[static_cast<size_t>(c)].faces.push_back(ReadFace(a));
    }
  }
  for (int c = 0; c < children.GetSize(); ++c) {
    ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle> lines;
    ZUNODynamicArray<int> starts;
    children[c]->GetVisualPolylines(lines, starts);
    for (const auto& line : lines) {
      const float* p = nullptr;
      int n = 0;
      line->GetPoints(p, n);
      out[static_cast<size_t>(c)].polylines.emplace_back(p, p + 3 * n);
    }
  }
  return out;
}
}  // namespace

TEST_F(Visualization, SharedSegmentIsDecodedOnce) {
  for (bool broken : {false, true}) {
    SCOPED_TRACE(broken ? "broken segment" : "sound segment");
    SetUp();
    constexpr int kInstances = 5;
    testjt::SceneFile scene{9, 5};
    std::vector<int> instances;
    for (int i = 0; i < kInstances; ++i) instances.push_back(10 + i);
    scene.Partition(1, u"", instances);
    for (int id : instances) scene.Add(NodeKind::Instance, id, {2});
    scene.Add(NodeKind::Part, 2, {3}).Name(u"Placed");
    scene.Add(NodeKind::RangeLOD, 3, {4});
    scene.Add(NodeKind::TriStrip, 4).lateLoaded = {{u"JT_LLPROP_SHAPEIMPL", G(1), 6}};
    JTFileWriter w = scene.Writer();
    w.AddRawSegment(G(1), 6, MeshSegment(broken));
    Load(w.Build());
    ZUNOJTReaderFileTestAccess::SetShapeLODMaker(*doc->GetJTReader(), MakeCounting);
    g_decodes = 0;
    ZUNOJTVisualEntityHandle root;
    ASSERT_EQ(doc->ProcessVisualization(root), 0u);
    EXPECT_EQ(g_decodes, 1);
    EXPECT_EQ(ZUNOFile::OpenCountForTest(), 1);  // the one pre-read
    EXPECT_EQ(Texts(ZUNOEventKind::Error).size(), broken ? 1u : 0u);
    EXPECT_EQ(Texts(ZUNOEventKind::StartEntity).size(), static_cast<size_t>(kInstances));
    if (broken) {
      EXPECT_TRUE(Groups().empty());
      TearDown();
      continue;
    }
    ASSERT_EQ(Groups(), std::vector<std::vector<_GUID>>(kInstances, {G(1)}));
    const std::vector<ChildOutput> served = ServeChildren(root);
    ASSERT_EQ(served.size(), static_cast<size_t>(kInstances));
    ASSERT_EQ(served[0].faces.size(), 2u);
    EXPECT_GT(served[0].faces[0].TriangleCount() + served[0].faces[1].TriangleCount(), 0);
    EXPECT_FALSE(served[0].polylines.empty());
    for (int i = 1; i < kInstances; ++i) {
      SCOPED_TRACE(i);
      ASSERT_EQ(served[i].faces.size(), served[0].faces.size());
      for (size_t f = 0; f < served[0].faces.size(); ++f) {
        EXPECT_EQ(served[i].faces[f].points, served[0].faces[f].points);
        EXPECT_EQ(served[i].faces[f].normals, served[0].faces[f].normals);
        EXPECT_EQ(served[i].faces[f].indices, served[0].faces[f].indices);
      }
      EXPECT_EQ(served[i].polylines, served[0].polylines);
    }
    TearDown();
  }
}

TEST_F(Visualization, WithoutModelOrReader) {
  ZUNOJTDocument bare(true, false);
  ZUNOEventRecorder::Clear();
  ZUNOJTVisualEntityHandle root;
  EXPECT_EQ(bare.ProcessVisualization(root), 0x1000001u);
  EXPECT_EQ(bare.ProcessLumvex(root), 0x1000001u);
  ZUNOJTReaderFile reader(ZUNOFileHandle(), true, true);
  EXPECT_EQ(reader.ProcessVisualization(nullptr), 0x1000001u);
  EXPECT_TRUE(ZUNOEventRecorder::Events().empty());
}

// Per-face colours over a stand-in mesh.
class FakeMesh : public jt::FacetColourSource {
public:
  FakeMesh(int faces, bool triStrip, std::vector<std::vector<float>> colours)
      : faces_(faces), triStrip_(triStrip), colours_(std::move(colours)) {}
  int GetNumberOfFaces() override { return faces_; }
  bool IsTriStrip() override { return triStrip_; }
  void GetFacetColor(int face, ZUNODynamicArray<float>& colour) override {
    if (face >= 0 && static_cast<size_t>(face) < colours_.size())
      for (float c : colours_[static_cast<size_t>(face)]) colour.Add(c);
  }

private:
  int faces_;
  bool triStrip_;
  std::vector<std::vector<float>> colours_;
};

using Entries = std::vector<std::vector<unsigned short>>;

TEST(FaceColours, Table) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<float> orange = {1.0f, 0.5f, 0.0f};
  struct Case {
    const char* name;
    int faces;
    bool triStrip;
    std::vector<std::vector<float>> facets;
    bool entityColour;
    Entries before;
    Entries after;
  } cases[] = {
      {"tri-strip, facet colours, entity alpha", 3, true, {orange, orange, orange}, true, {},
       {{255, 127, 0, 200}, {255, 127, 0, 200}, {255, 127, 0, 200}}},
      {"tri-strip, no entity colour", 1, true, {orange}, false, {{1}}, {{1}, {255, 127, 0, 256}}},
      {"mesh of 2 faces into 1 entry", 2, false, {orange, {0.0f, 1.0f, 0.0f}}, false, {{9, 9, 9, 9}},
       {{9, 9, 9, 9, 255, 127, 0, 256}, {0, 255, 0, 256}}},
      {"negative face count", -4, false, {orange}, true, {}, {}},
      {"short facet colour, no entity colour", 2, true, {{1.0f, 1.0f}, {}}, false, {}, {}},
      {"short facet colour, entity colour", 1, true, {{1.0f, 1.0f}}, true, {}, {{10, 20, 30, 200}}},
      {"values carried to the next face", 2, true, {orange, {}}, true, {},
       {{255, 127, 0, 200}, {255, 127, 0, 200}}},
      {"out of range components clamped", 1, true, {{nan, 2.0f, -1.0f}}, false, {}, {{0, 255, 0, 256}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeMesh mesh(c.faces, c.triStrip, c.facets);
    unsigned short colour[4] = {256, 256, 256, 256};
    if (c.entityColour) {
      colour[0] = 10, colour[1] = 20, colour[2] = 30, colour[3] = 200;
    }
    Entries out = c.before;
    jt::AppendFaceColours(mesh, colour, c.entityColour, out);
    EXPECT_EQ(out, c.after);
  }
}

TEST(RestoreMeshes, EntityWithoutMeshOrHandle) {
  ZUNOJTReaderFile reader(ZUNOFileHandle(), true, true);
  Entries out = {{1}};
  ZUNOJTVisualEntityHandle none;
  EXPECT_EQ(ZUNOJTReaderFileTestAccess::RestoreMeshes(reader, none, out), 0x1000001u);
  ZUNOJTVisualEntityHandle bare(new ZUNOJTVisualEntity());
  EXPECT_EQ(ZUNOJTReaderFileTestAccess::RestoreMeshes(reader, bare, out), 0x1000001u);
  EXPECT_EQ(out, (Entries{{1}}));
  // A shape LOD with no faces: the mesh's result, nothing appended.
  ZUNOJTShapeLODHandle lod(new ZUNOJTShapeLOD(jt::kTriStripSetLODGuid, false));
  ZUNOJTIxoTriStripsHandle mesh;
  lod->GetMeshData(mesh);
  ZUNOJTVisualEntityHandle withMesh(new ZUNOJTVisualEntity(lod));
  withMesh->SetVisualMesh(mesh);
  EXPECT_EQ(ZUNOJTReaderFileTestAccess::RestoreMeshes(reader, withMesh, out), 0u);
  EXPECT_EQ(out, (Entries{{1}}));
}

TEST(RestoreMeshes, MeshedLODGivesOneEntryPerGroup) {
  ZUNOJTReaderFile reader(ZUNOFileHandle(), true, true);
  // Groups 0 and 1, one triangle each; the facet colour of a group is the
  // colour entry of its first polygon.
  ZUNOJTShapeLODHandle lod(new ZUNOJTShapeLOD(jt::kTriStripSetLODGuid, false));
  ZUNOJTShapeLODTestAccess::SetMesh(*lod, BuildHandMesh({{{0, 1, 2}, 0}, {{1, 3, 2}, 1}}, 4));
  lod->GetVertexColors().std() = {0.2f, 0.4f, 0.6f, 1.0f, 0.0f, 0.5f};
  ZUNOJTIxoTriStripsHandle mesh;
  lod->GetMeshData(mesh);
  ASSERT_FALSE(mesh->IsTriStrip());
  ZUNOJTVisualEntityHandle entity(new ZUNOJTVisualEntity(lod));
  entity->SetVisualMesh(mesh);
  Entries out;
  EXPECT_EQ(ZUNOJTReaderFileTestAccess::RestoreMeshes(reader, entity, out), 0u);
  EXPECT_EQ(out, (Entries{{51, 102, 153, 256}, {255, 0, 127, 256}}));
  // A second restore appends to each group's entry.
  EXPECT_EQ(ZUNOJTReaderFileTestAccess::RestoreMeshes(reader, entity, out), 0u);
  EXPECT_EQ(out, (Entries{{51, 102, 153, 256, 51, 102, 153, 256}, {255, 0, 127, 256, 255, 0, 127, 256}}));
}

}  // namespace
