/*
 * Checks the header and table of contents of every listed JT sample against values typed in by
 * hand. One table drives it all: each row becomes a parameterised test that opens the file, parses
 * the header and table, and compares version and entry count. That test then jumps to every
 * entry's offset to confirm that a segment with the same GUID starts there. A separate plain test
 * walks the samples folder and holds it against the same table, so a file added without a row, or
 * a row without a file, makes the suite fail.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "Samples.h"
#include "ZUNOJTReaderFile.h"
#include "ZUNOJTResultCodes.h"
#include "ZUNOJTTocSegment.h"

namespace {
struct SampleCase {
  const char* file;  // under the samples folder
  int major, minor;
  int tocEntries;
  const char* versionWord;
};

// GoogleTest prints a parameter through this operator, so a failing case shows its file path
// instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const SampleCase& c) { return os << c.file; }

// Version and entry count of every sample file, as listed in the samples' scanner table.
const SampleCase kSamples[] = {
    {"delphi-jt-loader/Fan v9.0.jt", 9, 0, 21, "9.0"},
    {"delphi-jt-loader/Pump v9.5.jt", 9, 5, 23, "9.5"},
    {"delphi-jt-loader/Radial_Engine v8.2.jt", 8, 2, 57, "8.2"},
    {"delphi-jt-loader/Radial_Engine v9.5.jt", 9, 5, 82, "9.5"},
    {"delphi-jt-loader/butterflyvalve_v10.0.jt", 10, 0, 32, "10.0"},
    {"delphi-jt-loader/butterflyvalve_v8.0.jt", 8, 0, 19, "8.0"},
    {"delphi-jt-loader/butterflyvalve_v9.5.jt", 9, 5, 41, "9.5"},
    {"pyopenjt/CoffeeMaker.jt", 9, 5, 97, "9.5"},
    {"pyopenjt/SampleJT_Server.jt", 9, 5, 819, "9.5"},
    {"pyopenjt/Warehouse.jt", 8, 1, 1085, "8.1"},
    {"pyopenjt/example_block_jt10.3.jt", 10, 3, 9, "10.3"},
    {"pyopenjt/example_block_jt8.1.jt", 8, 1, 7, "8.1"},
    {"pyopenjt/example_block_jt9.5.jt", 9, 5, 8, "9.5"},
    {"pyopenjt/fishing_reel.jt", 8, 0, 9, "8.0"},
    {"pyopenjt/fishing_reel/bail_wire2.jt", 8, 0, 5, "8.0"},
    {"pyopenjt/fishing_reel/body.jt", 8, 0, 6, "8.0"},
    {"pyopenjt/fishing_reel/button.jt", 8, 0, 5, "8.0"},
    {"pyopenjt/fishing_reel/drag_knob.jt", 8, 0, 6, "8.0"},
    {"pyopenjt/fishing_reel/handle.jt", 8, 0, 6, "8.0"},
    {"pyopenjt/fishing_reel/handle1_2.jt", 8, 0, 5, "8.0"},
    {"pyopenjt/fishing_reel/handle_2.jt", 8, 0, 5, "8.0"},
    {"pyopenjt/fishing_reel/part1.jt", 8, 0, 6, "8.0"},
    {"pyopenjt/fishing_reel/part4.jt", 8, 0, 5, "8.0"},
    {"pyopenjt/fishing_reel/part5.jt", 8, 0, 5, "8.0"},
    {"pyopenjt/fishing_reel/rotor.jt", 8, 0, 5, "8.0"},
    {"pyopenjt/fishing_reel/spool.jt", 8, 0, 6, "8.0"},
    {"pyopenjt/opening_protection_plate1_jt8.0.jt", 8, 0, 16, "8.0"},
    {"pyopenjt/opening_protection_plate1_jt9.5.jt", 9, 5, 15, "9.5"},
    {"pyopenjt/san2.jt", 8, 0, 162, "8.0"},
};

class SampleHeaderAndToc : public testing::TestWithParam<SampleCase> {};

TEST_P(SampleHeaderAndToc, AcceptedWithVersionAndSortedTable) {
  const SampleCase& c = GetParam();
  JT_REQUIRE_SAMPLE(path, c.file);
  ZUNOJTReaderFile reader(ZUNOFileHandle(new ZUNOFile(ZUNOString(path.string()))), false, true);
  ASSERT_TRUE(reader.GetBinaryBuffer());
  HeaderInfo info;
  ASSERT_EQ(reader.ReadHeaderAndTOCEntry(info), jt::kOk);
  EXPECT_EQ(reader.GetMajorVersion(), c.major);
  EXPECT_EQ(reader.GetMinorVersion(), c.minor);
  EXPECT_EQ(info.version.toUTF8(), c.versionWord);

  const ZUNOJTTocSegment* toc = reader.GetTocHandle().get();
  ASSERT_NE(toc, nullptr);
  // Fatal on purpose, because the loop below indexes the entries by this count.
  ASSERT_EQ(toc->GetEntryCount(), c.tocEntries);
  EXPECT_TRUE(toc->HasLSGOffset());
  const auto& entries = toc->GetEntries();
  for (int i = 0; i < toc->GetEntryCount(); ++i) {
    SCOPED_TRACE(i);
    if (i > 0) {
      // Equal offsets pass; only a step backwards breaks the order.
      EXPECT_LE(entries[i - 1].segmentOffset, entries[i].segmentOffset);
    }
    // Each entry lies inside the file and its segment header repeats the entry's GUID.
    EXPECT_TRUE(toc->IsEntryUsable(i));
    // The GUID is the first field of a segment, so a seek to the offset is all that is needed
    // before reading it.
    reader.Seek(entries[i].segmentOffset);
    EXPECT_EQ(reader.ReadGuid(), entries[i].segmentId);
  }
  EXPECT_FALSE(reader.HasOverrun());
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleHeaderAndToc, testing::ValuesIn(kSamples),
                         [](const testing::TestParamInfo<SampleCase>& i) {
                           // GoogleTest accepts only letters, digits and underscores in a test
                           // name, so "pyopenjt/san2.jt" becomes "pyopenjt_san2_jt". Two files
                           // whose paths differ only in punctuation would collide here.
                           std::string name = i.param.file;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

// Every JT file in the samples folder has a row above.
TEST(Samples, EveryFileIsListed) {
  if (!std::filesystem::is_directory(SamplesDir())) GTEST_SKIP() << "samples folder " << SamplesDir() << " not found";
  // A set folds duplicate rows into one, so its size is the number of distinct files.
  std::set<std::string> listed;
  for (const SampleCase& c : kSamples) listed.insert(c.file);
  int seen = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(SamplesDir())) {
    if (!e.is_regular_file() || e.path().extension() != ".jt") continue;
    ++seen;
    // The key is the path relative to the samples folder with forward slashes on every platform,
    // the same form as the rows of the table.
    EXPECT_EQ(listed.count(e.path().lexically_relative(SamplesDir()).generic_string()), 1u) << e.path();
  }
  // The loop catches files without a row; this count catches rows without a file.
  EXPECT_EQ(seen, static_cast<int>(listed.size()));
}
}  // namespace
