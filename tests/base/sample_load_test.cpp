// The public sample files loaded through the document.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Samples.h"
#include "TempDir.h"
#include "ZUNOEvents.h"
#include "ZUNOJTDocument.h"
#include "ZUNOJTLSGData.h"
#include "ZUNOJTOptions.h"
#include "ZUNOJTPartitionNodeData.h"
#include "ZUNOJTReaderFile.h"
#include "ZUNOJTResultCodes.h"
#include "ZUNOJTTocSegment.h"

namespace {
struct Listed {
  std::string file;
  std::string version;  // the version word of the text, e.g. "9.5"
  int tocEntries;
  // Pairs of segment type and number of segments, in ascending type order and separated by one
  // space.
  std::string segments;  // "1:1 4:8"
};

// The scanner table of SOURCES.md: file, bytes, version text, byte order, TOC
// entries, segments, ...
std::vector<Listed> ListedSamples() {
  // An unreadable SOURCES.md gives an empty list and no error, so the caller has to check the
  // size.
  std::vector<Listed> out;
  std::ifstream in(SamplesDir() / "SOURCES.md");
  std::string line;
  bool table = false;
  // Strips spaces only, not tabs. A cell of nothing but spaces becomes empty: the first erase
  // clears it and the second then starts at 0.
  auto trim = [](std::string t) {
    t.erase(0, t.find_first_not_of(' '));
    t.erase(t.find_last_not_of(' ') + 1);
    return t;
  };
  while (std::getline(in, line)) {
    // The flag is never cleared, so tables after the scanner output are scanned as well; the ".jt"
    // check on the first cell sorts out their rows.
    if (line.find("Scanner output") != std::string::npos) table = true;
    if (!table || line.rfind("| ", 0) != 0) continue;
    std::vector<std::string> cells;
    // Starts after the leading bar and takes the text up to each following one, so "| a.jt | 12 |"
    // gives "a.jt" and "12". Text after the last bar is dropped.
    for (size_t at = 1, bar; (bar = line.find('|', at)) != std::string::npos; at = bar + 1)
      cells.push_back(trim(line.substr(at, bar - at)));
    // Drops the caption and separator rows too, since their first cell does not end in ".jt". Six
    // cells are the least that the indexing below needs.
    if (cells.size() < 6 || cells[0].size() < 3 || cells[0].substr(cells[0].size() - 3) != ".jt") continue;
    std::string version = cells[2].substr(cells[2].find(' ') + 1);  // "Version 9.5 JT ..." -> "9.5 JT ..."
    // Keeps the text up to the next space: "9.5 JT ..." -> "9.5".
    version = version.substr(0, version.find(' '));
    // std::stoi throws if the fifth cell does not begin with a number, which ends the test with an
    // exception.
    out.push_back({cells[0], version, std::stoi(cells[4]), cells[5]});
  }
  return out;
}

// The document comes back even when loading failed, so callers must look at the result before
// relying on its contents. The file handle has to be set before the header is loaded.
std::unique_ptr<ZUNOJTDocument> Load(const std::filesystem::path& path, ZUNOResult& result) {
  auto doc = std::make_unique<ZUNOJTDocument>(true, false);
  doc->SetFileHandle(ZUNOFileHandle(new ZUNOFile(ZUNOFilePath(ZUNOString::FromUTF8(path.string())))));
  result = doc->DoLoadHeader();
  return doc;
}

// Options and the event recorder are shared by all tests. Events are cleared on both sides, so a
// test neither counts what ran before it nor leaves anything behind.
class SampleLoad : public ::testing::Test {
protected:
  void SetUp() override { ZUNOEventRecorder::Clear(); }
  void TearDown() override {
    ZUNOJTOptions::ResetForTest();
    ZUNOEventRecorder::Clear();
  }
};
}  // namespace

TEST_F(SampleLoad, EverySampleLoadsWithItsVersionAndSegments) {
  JT_REQUIRE_SAMPLE(sources, "SOURCES.md");
  std::vector<Listed> listed = ListedSamples();
  // Guards against a table that no longer parses: with an empty list the loop would check nothing
  // and the test would still pass.
  ASSERT_EQ(listed.size(), 29u);
  for (const Listed& s : listed) {
    SCOPED_TRACE(s.file);
    // Cleared for each file, so that the error count below belongs to this one alone.
    ZUNOEventRecorder::Clear();
    ZUNOResult result;
    auto doc = Load(SamplesDir() / s.file, result);
    EXPECT_EQ(result, jt::kOk);
    EXPECT_EQ(ZUNOEventRecorder::Count(ZUNOEventKind::Error), 0u);
    HeaderInfo header;
    doc->GetHeader(header);
    EXPECT_EQ(header.version.toUTF8(), s.version);
    const std::string type = header.documentType.toUTF8();
    EXPECT_TRUE(type == "Part" || type == "Assembly") << type;
    ZUNOJTReaderFile* reader = doc->GetJTReader();
    ZUNOJTTocSegment* toc = reader->GetTocHandle().get();
    ASSERT_NE(toc, nullptr);
    EXPECT_EQ(toc->GetEntryCount(), s.tocEntries);
    // An ordered map, because the text built from it must list the types in ascending order like
    // the table does.
    std::map<int, int> types;
    for (const TOCEntry& e : toc->GetEntries()) {
      int t = -1;
      EXPECT_TRUE(reader->GetSegmentType(e.segmentId, t));
      ++types[t];
    }
    std::string segments;
    // One segment of type 1 and eight of type 4 give "1:1 4:8".
    for (const auto& t : types) segments += (segments.empty() ? "" : " ") + std::to_string(t.first) + ":" + std::to_string(t.second);
    EXPECT_EQ(segments, s.segments);
    ASSERT_NE(doc->GetLSGData(), nullptr);
    EXPECT_NE(doc->GetLSGData()->GetRoot(), nullptr);
  }
}

TEST_F(SampleLoad, FishingReelFindsAllTwelvePartFilesOnce) {
  JT_REQUIRE_SAMPLE(path, "pyopenjt/fishing_reel.jt");
  ZUNOResult result;
  auto doc = Load(path, result);
  EXPECT_EQ(result, jt::kOk);
  HeaderInfo header;
  doc->GetHeader(header);
  EXPECT_EQ(header.documentType.toUTF8(), "Assembly");

  ZUNOJTLSGData* lsg = doc->GetLSGData();
  ASSERT_NE(lsg, nullptr);
  int partitions = 0, resolved = 0;
  std::vector<std::string> parts;
  lsg->GetNodeMap().ForEach([&](const int&, ZUNOJTBaseNodeData* const& n) {
    // The root is itself a partition node, so it is left out; what remains are the partitions that
    // stand for part files.
    if (!n || n == lsg->GetRoot() || n->GetNodeType() != jt::kNodePartition) return;
    ++partitions;
    auto* p = static_cast<ZUNOJTPartitionNodeData*>(n);
    // Without an external root the partition counts as found but not resolved, which makes the two
    // totals below differ.
    if (!p->GetExternalRoot()) return;
    ++resolved;
    ZUNOJTDocument* part = p->GetExternalRoot()->GetJTDocument();
    // A fatal assertion returns from the lambda only, so the walk goes on with the next node.
    ASSERT_NE(part, nullptr);
    HeaderInfo h;
    part->GetHeader(h);
    EXPECT_EQ(h.documentType.toUTF8(), "Part");
  });
  EXPECT_EQ(partitions, 12);
  EXPECT_EQ(resolved, 12);

  // One file row per document, part files first (depth-first), the root last.
  std::vector<std::string> rows;
  for (const std::string& line : ZUNOEventRecorder::Texts(ZUNOEventKind::Info)) {
    size_t bar = line.rfind("| ");
    // Passes over the ruled lines, the column captions and messages that have no bar at all.
    if (line[0] == '=' || line.find("File Names") != std::string::npos || bar == std::string::npos) continue;
    // Takes the last cell without its closing character: in "1| a.jt|" the bar is at 1, so four
    // characters from position 3 give "a.jt".
    std::string name = line.substr(bar + 2, line.size() - bar - 3);
    // Lower case makes the comparison independent of how the file names are spelled on disk or in
    // the assembly.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    rows.push_back(name);
  }
  ASSERT_EQ(rows.size(), 13u);
  EXPECT_EQ(rows.back(), "fishing_reel.jt");
  // The root row is taken off and the rest sorted, so the order among the parts is not tested.
  // Comparing whole lists also reveals a part that was loaded twice.
  std::vector<std::string> partFiles(rows.begin(), rows.end() - 1);
  std::sort(partFiles.begin(), partFiles.end());
  EXPECT_EQ(partFiles, (std::vector<std::string>{"bail_wire2.jt", "body.jt", "button.jt", "drag_knob.jt",
                                                 "handle.jt", "handle1_2.jt", "handle_2.jt", "part1.jt", "part4.jt",
                                                 "part5.jt", "rotor.jt", "spool.jt"}));
}

// Every prefix of a sample is a file that either loads or is refused; none
// crashes or hangs (run under the sanitizers by the second test build).
class SamplePrefixes : public SampleLoad, public ::testing::WithParamInterface<const char*> {};

// Rewrites the file once for every length from 0 up to the full size, so the bytes written grow
// with the square of the sample's size. Large samples would make this very slow.
TEST_P(SamplePrefixes, EveryPrefixLoadsOrFailsCleanly) {
  JT_REQUIRE_SAMPLE(path, GetParam());
  TempDir tmp;
  ASSERT_TRUE(tmp.ok());
  std::vector<uint8_t> bytes = ReadFileBytes(path);
  ASSERT_FALSE(bytes.empty());
  std::filesystem::path prefix = tmp.path() / "prefix.jt";
  for (size_t n = 0; n <= bytes.size(); ++n) {
    {
      // The inner scope closes the stream, and so flushes it, before the document opens the same
      // path. Truncation removes the bytes of the round before.
      std::ofstream out(prefix, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(n));
    }
    ZUNOEventRecorder::Clear();
    ZUNOResult result;
    auto doc = Load(prefix, result);
    // Only the complete file must load. For shorter ones either result is accepted, as some cuts
    // may leave enough to load.
    if (n == bytes.size()) {
      EXPECT_EQ(result, jt::kOk);
    }
    // Runs after a refused load as well, so preprocessing has to cope with a document that holds
    // little or nothing.
    doc->DoPreProcess();
  }
}

INSTANTIATE_TEST_SUITE_P(JT8_9_10, SamplePrefixes,
                         ::testing::Values("pyopenjt/example_block_jt8.1.jt", "pyopenjt/example_block_jt9.5.jt",
                                           "pyopenjt/example_block_jt10.3.jt"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           // The label follows the position in the list above, so reordering the
                           // files there means changing this too.
                           return std::string(info.index == 0 ? "JT8" : info.index == 1 ? "JT9" : "JT10");
                         });
