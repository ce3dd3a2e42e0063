// Shape segments decoded on worker threads (CTest runs this with
// ZUNOJTDecodeThreads=1 and =4): the model, the events and the assertion
// reports are those of a sequential load, in list order, whatever thread
// decoded a segment; a failing segment is dropped with its own event; a
// missing segment still stops the load where a sequential one stops.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ElementWriter.h"
#include "JTFormatConstants.h"
#include "ReaderFileAccess.h"
#include "SceneFile.h"
#include "TempDir.h"
#include "ZUNOEvents.h"
#include "ZUNOException.h"
#include "ZUNOJTConstants.h"
#include "ZUNOJTDocument.h"
#include "ZUNOJTShapeLOD.h"
#include "ZUNOJTVisualEntity.h"
#include "Zk_ErrMgr.h"

namespace {
using testjt::NodeKind;

constexpr int kParts = 40;
_GUID G(uint32_t k) { return JTFileWriter::Guid(0x5b000000 + k, 0x10, 0x20, 0x3132333435363738ull); }

// What segment k does when decoded: every one fires a warning; some report
// an assertion, throw the reader's exception or run out of memory.
bool Asserts(int k) { return k % 5 == 1; }
bool Throws(int k) { return k % 7 == 3; }
bool OutOfMemory(int k) { return k == 20; }

std::mutex g_mutex;
std::set<std::thread::id> g_decodingThreads;

class StandInLOD : public ZUNOJTShapeLOD {
public:
  using ZUNOJTShapeLOD::ZUNOJTShapeLOD;
  ZUNOResult Read(ZUNOJTReader* reader) override {
    const int k = reader->ReadByte();
    {
      std::lock_guard<std::mutex> lock(g_mutex);
      g_decodingThreads.insert(std::this_thread::get_id());
    }
    // Long enough that the workers overlap.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ZUNOWarning::Printf("decoded %d", k);
    if (Asserts(k)) Zk_ErrMgr::doAssert("stand-in", k);
    if (Throws(k)) throw Zk_Exception(("failed " + std::to_string(k)).c_str());
    if (OutOfMemory(k)) throw std::bad_alloc();
    return 0;
  }
};
ZUNOJTShapeLOD* MakeStandIn(const _GUID& type, bool bytesMode) { return new StandInLOD(type, bytesMode); }

// kParts parts, part i -> range LOD -> one shape whose segment holds the byte
// i + 1; missing names a segment the file lacks in place of that part's.
std::vector<uint8_t> File(int missing = -1) {
  testjt::SceneFile scene(9, 5);
  std::vector<int> parts;
  for (int i = 0; i < kParts; ++i) parts.push_back(10 + 3 * i);
  scene.Partition(1, u"", parts);
  for (int i = 0; i < kParts; ++i) {
    const int id = 10 + 3 * i;
    scene.Add(NodeKind::Part, id, {id + 1});
    scene.Add(NodeKind::RangeLOD, id + 1, {id + 2});
    const uint32_t shape = i == missing ? 999 : static_cast<uint32_t>(i + 1);
    scene.Add(NodeKind::TriStrip, id + 2).lateLoaded = {{u"JT_LLPROP_SHAPEIMPL", G(shape), 6}};
  }
  JTFileWriter w = scene.Writer();
  for (int k = 1; k <= kParts; ++k) {
    testjt::ElementStream s(9);
    s.Element(jt::kTriStripSetLODGuid, 100 + k, {static_cast<uint8_t>(k), 0xEE, 0xEE});
    w.AddRawSegment(G(static_cast<uint32_t>(k)), 6, s.bytes());
  }
  return w.Build();
}

// The events a sequential load fires for parts 0 .. parts-1.
std::vector<std::string> SequentialEvents(int parts, bool finished) {
  const std::string stage = "stage:Visualization Load count=" + std::to_string(kParts) + " weight=0.5 flag=1";
  std::vector<std::string> out{stage};
  for (int i = 0; i < parts; ++i) {
    const int k = i + 1;
    out.push_back("warning:decoded " + std::to_string(k));
    if (Throws(k)) out.push_back("error:failed " + std::to_string(k));
    if (OutOfMemory(k)) out.push_back("error:Encountered problem in reading input JT file.");
    out.push_back("start:Visualization Load, JT Visualization Load, " + std::to_string(i));
  }
  if (finished) out.push_back("stage_finished:" + stage.substr(6));
  return out;
}

class ParallelDecode : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.ok());
    g_decodingThreads.clear();
  }
  void TearDown() override {
    doc.reset();
    ZUNOEventRecorder::Clear();
    Zk_ErrMgr::ClearReports();
  }
  ZUNOResult Visualize(const std::vector<uint8_t>& bytes) {
    const auto path = dir.write("parts.jt", bytes);
    doc = std::make_unique<ZUNOJTDocument>(true, false);
    doc->SetFileHandle(ZUNOFileHandle(new ZUNOFile(ZUNOFilePath(ZUNOString::FromUTF8(path.string())))));
    EXPECT_EQ(doc->DoLoadHeader(), 0u);
    ZUNOJTReaderFileTestAccess::SetShapeLODMaker(*doc->GetJTReader(), MakeStandIn);
    ZUNOEventRecorder::Clear();
    Zk_ErrMgr::ClearReports();
    ZUNOJTVisualEntityHandle root;
    return doc->ProcessVisualization(root);
  }
  static std::vector<std::string> Events() {
    std::vector<std::string> out;
    for (const ZUNOEventRecord& e : ZUNOEventRecorder::Events())
      out.push_back(std::string(ZUNOEventRecorder::KindName(e.kind)) + ":" + e.text);
    return out;
  }
  // The assertion reports a sequential load makes for parts 0 .. parts-1.
  static std::vector<std::string> SequentialReports(int parts) {
    std::vector<std::string> out;
    for (int k = 1; k <= parts; ++k)
      if (Asserts(k)) out.push_back("stand-in:" + std::to_string(k));
    return out;
  }
  std::vector<_GUID> Shapes() {
    std::vector<_GUID> out;
    ZUNOJTDataDoc* model = doc->GetJTDoc();
    for (int g = 0; g < model->GetShapeCount(); ++g)
      for (const auto& lod : model->GetShape(g)) out.push_back(lod->GetSegmentGUID());
    return out;
  }

  TempDir dir;
  std::unique_ptr<ZUNOJTDocument> doc;
};

TEST_F(ParallelDecode, ResultsAndEventsInListOrder) {
  EXPECT_EQ(Visualize(File()), 0u);
  std::vector<_GUID> expected;
  for (int k = 1; k <= kParts; ++k)
    if (!Throws(k) && !OutOfMemory(k)) expected.push_back(G(static_cast<uint32_t>(k)));
  EXPECT_EQ(Shapes(), expected);
  EXPECT_EQ(Events(), SequentialEvents(kParts, true));
  EXPECT_EQ(Zk_ErrMgr::Reports(), SequentialReports(kParts));
  EXPECT_EQ(Zk_ErrMgr::ReportCount(), SequentialReports(kParts).size());
  // With workers, the calling thread decodes nothing; without, it decodes all.
  const bool workers = jt::DecodeThreadCount() > 1;
  EXPECT_EQ(g_decodingThreads.count(std::this_thread::get_id()), workers ? 0u : 1u);
  if (jt::GetSwitches().decodeThreads == 4) {
    EXPECT_GT(g_decodingThreads.size(), 1u);
  }
}

// Part 12 names a segment the file lacks: the load stops there, and nothing
// decoded ahead for the parts after it is reported or kept.
TEST_F(ParallelDecode, MissingSegmentStopsWhereASequentialLoadStops) {
  EXPECT_EQ(Visualize(File(12)), 0x1000001u);
  std::vector<_GUID> expected;
  for (int k = 1; k <= 12; ++k)
    if (!Throws(k) && !OutOfMemory(k)) expected.push_back(G(static_cast<uint32_t>(k)));
  EXPECT_EQ(Shapes(), expected);
  EXPECT_EQ(Events(), SequentialEvents(12, true));
  EXPECT_EQ(Zk_ErrMgr::Reports(), SequentialReports(12));
  EXPECT_EQ(Zk_ErrMgr::ReportCount(), SequentialReports(12).size());
}

}  // namespace
