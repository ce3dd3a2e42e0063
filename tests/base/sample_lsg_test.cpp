// Every sample file's scene-graph segment inflates, its element loops reach
// their end markers, and it links into a tree whose root is a partition.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Samples.h"
#include "ZUNOEvents.h"
#include "ZUNOJTBaseNodeData.h"
#include "ZUNOJTLSGData.h"
#include "ZUNOJTReaderFile.h"
#include "ZUNOJTResultCodes.h"
#include "ZUNOJTTocSegment.h"
#include "ZUNOJTTools.h"

namespace {

// The error code variants keep a missing folder from throwing; the list is then just empty.
// Directory order is unspecified, so sorting gives the same sequence on every run.
std::vector<std::filesystem::path> SampleFiles() {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(SamplesDir(), ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".jt") files.push_back(it->path());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(SampleSceneGraph, EverySampleLinksATree) {
  JT_REQUIRE_SAMPLE(dir, "");
  const auto files = SampleFiles();
  ASSERT_FALSE(files.empty());
  bool sawWarehouse = false;
  for (const auto& path : files) {
    SCOPED_TRACE(path.string());
    // Warehouse.jt lies in a subfolder, so seeing it shows that the walk really went down into the
    // folders.
    sawWarehouse |= path.filename() == "Warehouse.jt";
    // Warnings are examined at the end of each round and must come from this file only.
    ZUNOEventRecorder::Clear();
    ZUNOJTReaderFile reader(ZUNOFileHandle(new ZUNOFile(ZUNOString(path.string()))), false, true);
    ASSERT_TRUE(reader.GetBinaryBuffer());
    HeaderInfo header;
    ASSERT_EQ(reader.ReadHeaderAndTOCEntry(header), jt::kOk);
    const ZUNOJTTocSegment* toc = reader.GetTocHandle().get();
    ASSERT_NE(toc, nullptr);
    ASSERT_TRUE(toc->HasLSGOffset());
    reader.Seek(toc->GetLSGOffset());
    int type = 0, length = 0;
    _GUID guid;
    ZUNOJTTools::ReadSegHeader(&reader, type, length, guid);
    ASSERT_EQ(type, 1);

    ZUNOJTLSGData lsg;
    // Inflates the segment and reads both element streams and the property table into the scene
    // graph. The counts it returns are needed again to build the tree.
    ZUNOJTToolsProgressTrackingInfo info = ZUNOJTTools::ReadData(&reader, nullptr, &lsg, type);
    EXPECT_GE(info.partitionCount, 1);
    // The same as at least as many nodes in read order as partitions, written without mixing up
    // the two in a failure message.
    EXPECT_GT(lsg.GetReadOrder().GetSize(), info.partitionCount - 1);
    // The table follows the second end marker; a stream cut short or broken
    // would leave it unread.
    EXPECT_GT(lsg.GetPropertyTable().GetSize(), 0);
    EXPECT_FALSE(reader.HasOverrun());

    // Linking comes after reading, since it works on the nodes filed above; the root is looked at
    // only once this has run.
    lsg.BuildLSGTree(info);
    ASSERT_NE(lsg.GetRoot(), nullptr);
    EXPECT_EQ(lsg.GetRoot()->GetNodeType(), 1);
    // Other warnings are tolerated; only those that mention the scene graph fail the test.
    for (const auto& w : ZUNOEventRecorder::Texts(ZUNOEventKind::Warning))
      EXPECT_EQ(w.find("Scene graph"), std::string::npos) << w;
  }
  EXPECT_TRUE(sawWarehouse);
}

}  // namespace
