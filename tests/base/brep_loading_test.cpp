// On-demand JT B-rep loading over the sample parts: one B-rep per part,
// stored under its segment GUID with its CAD tag; a second call adds it again
// while the CAD-tag map keeps the first record; GUIDs of other segment types
// read nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <memory>

#include "Samples.h"
#include "ZUNOEvents.h"
#include "ZUNOJTBrepData.h"
#include "ZUNOJTCADTag.h"
#include "ZUNOJTData.h"
#include "ZUNOJTDocument.h"
#include "ZUNOJTOptions.h"
#include "ZUNOJTReaderFile.h"
#include "ZUNOJTTocSegment.h"
#include "ZUNOTemporaryFile.h"

namespace {
// Opens the file and reads the header alone; segments are left for the calls under test. A
// non-zero result from DoLoadHeader gives null, which callers must check.
std::unique_ptr<ZUNOJTDocument> Load(const std::filesystem::path& path) {
  auto doc = std::make_unique<ZUNOJTDocument>(true, false);
  doc->SetFileHandle(ZUNOFileHandle(new ZUNOFile(ZUNOFilePath(ZUNOString::FromUTF8(path.string())))));
  if (doc->DoLoadHeader() != 0) return nullptr;
  return doc;
}

// The table's GUIDs of the given segment type, in table order.
ZUNODynamicArray<_GUID> GuidsOfType(ZUNOJTReaderFile& reader, int wanted) {
  ZUNODynamicArray<_GUID> out;
  ZUNOJTTocSegment* toc = reader.GetTocHandle().get();
  // A reader without a table of contents yields an empty list.
  for (int i = 0; toc && i < toc->GetEntryCount(); ++i) {
    int type = -1;
    const _GUID g = toc->GetEntries()[i].segmentId;
    // Entries whose type the reader can't determine are skipped along with those of another type.
    if (reader.GetSegmentType(g, type) && type == wanted) out.Add(g);
  }
  return out;
}

// The struct's 16 bytes have no padding, so a bytewise comparison is exact.
bool Same(const _GUID& a, const _GUID& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class BrepLoading : public ::testing::Test {
protected:
  // Recorded events are shared by the whole process, so leftovers from another test would reach
  // the error check of this one.
  void SetUp() override { ZUNOEventRecorder::Clear(); }
  void TearDown() override {
    ZUNOJTOptions::ResetForTest();
    ZUNOEventRecorder::Clear();
  }
};
}  // namespace

TEST_F(BrepLoading, SamplePartLoadsItsBrepWithCADTagOnEachCall) {
  JT_REQUIRE_SAMPLE(path, "pyopenjt/fishing_reel/body.jt");
  auto doc = Load(path);
  ASSERT_NE(doc, nullptr);
  ZUNOJTReaderFile* reader = doc->GetJTReader();
  ZUNOJTData* model = dynamic_cast<ZUNOJTData*>(doc->GetJTDoc());
  ASSERT_NE(model, nullptr);
  ZUNODynamicArray<_GUID> breps = GuidsOfType(*reader, 2);
  ASSERT_EQ(breps.GetSize(), 1);

  // Must come before the real load: an untouched model is the one state in which a zero count and
  // an unset flag prove that these GUIDs were ignored.
  reader->ProcessJTBrep(model, GuidsOfType(*reader, 17));  // no JT B-rep among them
  EXPECT_EQ(model->GetBrepCount(), 0);
  EXPECT_FALSE(model->IsVisualizationProcessed());

  reader->ProcessJTBrep(model, breps);
  ASSERT_EQ(model->GetBrepCount(), 1);
  EXPECT_TRUE(Same(model->GetBrep(0)->GetSegmentGUID(), breps[0]));
  EXPECT_TRUE(model->IsVisualizationProcessed());
  ZUNOJTCADTag* first = nullptr;
  reader->GetCADTagFromGUID(breps[0], first);
  ASSERT_NE(first, nullptr);

  // Repeating the call appends a second B-rep for the same GUID. The tag is compared by pointer,
  // so an equal copy replacing the first record would fail.
  reader->ProcessJTBrep(model, breps);
  EXPECT_EQ(model->GetBrepCount(), 2);
  ZUNOJTCADTag* again = nullptr;
  reader->GetCADTagFromGUID(breps[0], again);
  EXPECT_EQ(again, first);
  for (const auto& e : ZUNOEventRecorder::Events()) EXPECT_NE(e.kind, ZUNOEventKind::Error) << e.text;
}

TEST_F(BrepLoading, SampleXTSegmentsGiveOneTransmitFileEach) {
  struct Case { const char* file; int files; } cases[] = {
      {"pyopenjt/example_block_jt9.5.jt", 1},
      {"pyopenjt/example_block_jt10.3.jt", 1},
      {"delphi-jt-loader/Fan v9.0.jt", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    JT_REQUIRE_SAMPLE(path, c.file);
    auto doc = Load(path);
    ASSERT_NE(doc, nullptr);
    ZUNOJTReaderFile* reader = doc->GetJTReader();
    ZUNODynamicArray<_GUID> xt = GuidsOfType(*reader, 17);
    // The caller owns the returned objects: the loop below removes the file on disk and deletes
    // the object as separate steps.
    ZUNODynamicArray<ZUNOTemporaryFile*> files;
    reader->ProcessXTBrep(doc->GetJTDoc(), xt, files, ZUNODynamicArray<_GUID>());
    ASSERT_EQ(files.GetSize(), c.files);
    for (int i = 0; i < files.GetSize(); ++i) {
      const std::string name = files[i]->GetPath().GetPath().toUTF8();
      std::ifstream in(name, std::ios::binary);
      // Starts as two zero bytes, so an unreadable or empty file matches neither marker.
      std::string head(2, '\0');
      in.read(&head[0], 2);
      // A transmit file opens with its text ("**") or binary ("PS") marker.
      EXPECT_TRUE(head == "**" || head == "PS") << head;
      std::remove(name.c_str());
      delete files[i];
    }
  }
}
