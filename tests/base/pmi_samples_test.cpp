// The PMI Manager and Property Proxy Meta Data elements of the public
// samples: the first element of every PMI (3) and meta-data (4) segment.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "JTFormatConstants.h"
#include "JTMemory.h"
#include "MetaDataAccess.h"
#include "Samples.h"
#include "TestReaders.h"
#include "ZUNOEvents.h"
#include "ZUNOJTMetaData.h"
#include "ZUNOJTReaderFile.h"
#include "ZUNOJTReaderMemory.h"
#include "ZUNOJTTocSegment.h"
#include "ZUNOJTTools.h"

namespace {

const _GUID kPMIManager = jt::kPMIManagerMetaDataGuid;
const _GUID kPropertyProxy = jt::kPropertyProxyMetaDataGuid;

// The bytes after the object type GUID of one element, with its file's version.
struct ElementBody {
  std::vector<uint8_t> bytes;
  int major;
};

// Calls visit with the body of the first element of every PMI and
// meta-data segment whose object type is guid.
void ForEachElement(const std::filesystem::path& path, const _GUID& guid,
                    const std::function<void(const ElementBody&)>& visit) {
  ZUNOJTReaderFile file(ZUNOFileHandle(new ZUNOFile(ZUNOString(path.string()))), false, true);
  ASSERT_TRUE(file.GetBinaryBuffer());
  HeaderInfo info;
  ASSERT_EQ(file.ReadHeaderAndTOCEntry(info), 0u);
  const ZUNOJTTocSegment* toc = file.GetTocHandle().get();
  ASSERT_NE(toc, nullptr);
  for (const TOCEntry& e : toc->GetEntries()) {
    file.Seek(e.segmentOffset);
    int type = 0, length = 0;
    _GUID segment{};
    ZUNOJTTools::ReadSegHeader(&file, type, length, segment);
    if (type != 3 && type != 4) continue;
    std::unique_ptr<ZUNOJTReader> mem(ZUNOJTTools::ReadEleHeaderZLIB(true, &file));
    ASSERT_NE(mem, nullptr);
    mem->ReadInt32();  // element length
    if (mem->ReadGuid() != guid) continue;
    auto* memory = static_cast<ZUNOJTReaderMemory*>(mem.get());
    const uint8_t* body = memory->GetBuffer() + memory->Tell();
    visit({std::vector<uint8_t>(body, body + memory->GetRemaining()), mem->GetMajorVersion()});
  }
}

std::vector<std::filesystem::path> SampleFiles() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(SamplesDir()))
    if (entry.path().extension() == ".jt") files.push_back(entry.path());
  return files;
}

// Test-side walk of a property element: the pair count and the offset just
// past the end mark; -1 when the data ends first.
struct Walk {
  int pairs = 0;
  int64_t end = -1;
};
Walk WalkPairs(const ElementBody& b) {
  const std::vector<uint8_t>& d = b.bytes;
  size_t at = b.major > 9 ? 6 : b.major == 9 ? 7 : 1;
  auto i32 = [&](int32_t& v) {
    if (at + 4 > d.size()) return false;
    std::memcpy(&v, d.data() + at, 4);
    at += 4;
    return true;
  };
  Walk w;
  for (;;) {
    int32_t count = 0;
    if (!i32(count) || count < 0) return w;
    if (count == 0) {
      w.end = static_cast<int64_t>(at);
      return w;
    }
    at += 2 * static_cast<size_t>(count);
    if (at >= d.size()) return w;
    const uint8_t type = d[at++];
    int32_t n = 0;
    switch (type) {
      case 1:
        if (!i32(n) || n < 0) return w;
        at += 2 * static_cast<size_t>(n);
        break;
      case 2:
      case 3: at += 4; break;
      case 4: at += 12; break;
      default: break;
    }
    ++w.pairs;
  }
}

}  // namespace

TEST(PMISamples, PMIManagerElements) {
  if (!std::filesystem::exists(SamplesDir())) GTEST_SKIP() << "samples folder " << SamplesDir() << " not found";
  int read = 0, jt9 = 0, tagged = 0;
  for (const auto& path : SampleFiles()) {
    SCOPED_TRACE(path.string());
    int index = 0;
    ForEachElement(path, kPMIManager, [&](const ElementBody& b) {
      SCOPED_TRACE(index++);
      ZUNOEventRecorder::Clear();
      auto r = MemReader(b.bytes, b.major);
      ZUNOJTMetaData m;
      _GUID g = kPMIManager;
      m.ReadConcreteMetaData(r.get(), g);
      const size_t errors = ZUNOEventRecorder::Count(ZUNOEventKind::Error);
      if (b.major == 9) {
        // These files use an older element layout: the design group count
        // read where this layout has it is more than the bytes can hold.
        ++jt9;
        EXPECT_EQ(errors, 1u);
        EXPECT_EQ(m.GetGenericEntsCount(), 0);
        return;
      }
      ++read;
      EXPECT_EQ(errors, 0u);
      EXPECT_FALSE(r->HasOverrun());
      EXPECT_LE(m.GetGenericEntsCount(), ZUNOJTMetaDataTestAccess::AnnouncedEntities(m));
      if (path.filename() == "example_block_jt10.3.jt") {
        ++tagged;
        const size_t expected = static_cast<size_t>(ZUNOJTMetaDataTestAccess::DesignGroups(m) +
                                                    m.GetModelViewCount() + m.GetGenericEntsCount());
        EXPECT_EQ(ZUNOJTMetaDataTestAccess::CADTagIndices(m).size(), expected);
        EXPECT_GT(expected, 0u);
      }
    });
  }
  EXPECT_GT(read, 60);
  EXPECT_GT(jt9, 0);
  EXPECT_EQ(tagged, 1);
}

// Every property element reads to its end mark with one property per pair.
TEST(PMISamples, PropertyProxyElements) {
  if (!std::filesystem::exists(SamplesDir())) GTEST_SKIP() << "samples folder " << SamplesDir() << " not found";
  int elements = 0;
  for (const auto& path : SampleFiles()) {
    SCOPED_TRACE(path.string());
    ForEachElement(path, kPropertyProxy, [&](const ElementBody& b) {
      SCOPED_TRACE(elements++);
      const Walk walk = WalkPairs(b);
      ASSERT_GE(walk.end, 0);
      ZUNOEventRecorder::Clear();
      auto r = MemReader(b.bytes, b.major);
      ZUNOJTMetaData m;
      _GUID g = kPropertyProxy;
      m.ReadConcreteUserPropertyMetaData(r.get(), g);
      EXPECT_EQ(r->Tell(), static_cast<uint64_t>(walk.end));
      EXPECT_EQ(ZUNOEventRecorder::Count(ZUNOEventKind::Error), 0u);
      ZUNOPropertyContainerHandle c;
      m.GetJTUserProperties(c);
      ASSERT_TRUE(c.IsValid());
      EXPECT_EQ(c->GetNumberOfUserProperties(), walk.pairs);
    });
  }
  EXPECT_EQ(elements, 898);
}
