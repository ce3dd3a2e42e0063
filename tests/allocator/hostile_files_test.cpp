// Hostile files cost bounded memory: the reproducers found by attacking the
// reader (edits of sample files and fuzz inputs that asked for a gigabyte
// from a few bytes), and copies of samples with a 4-byte field of a segment
// overwritten, loaded as the host program loads them. What was allocated is
// counted (operator new and JTMemoryAlloc); the time they take is compared
// in bench_hostile_files.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "CountingAllocator.h"
#include "JTMemory.h"
#include "SampleMutations.h"
#include "Samples.h"
#include "TempDir.h"
#include "ZUNOException.h"
#include "ZUNOJTBrepData.h"
#include "ZUNOJTCDP.h"
#include "ZUNOJTReaderMemory.h"

namespace {

// The budget of a hostile file of `size` bytes.
uint64_t Budget(uint64_t size) { return 20 * size + (uint64_t{50} << 20); }

struct Counted {
  testjt::HostLoad load;
  uint64_t bytes = 0;
};

Counted LoadCounted(const std::string& path) {
  Counted c;
  testjt::StartCountingAllocations();
  c.load = testjt::LoadAsTheHost(path);
  c.bytes = testjt::StopCountingAllocations();
  return c;
}

std::vector<uint8_t> FromHex(const char* hex) {
  std::vector<uint8_t> out;
  for (size_t i = 0; hex[i] && hex[i + 1]; i += 2)
    out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex + i, 2), nullptr, 16)));
  return out;
}

}  // namespace

// Each edit once made a segment decode a packet of 2^23 to 2^27 values from
// a few bytes (the segment shared by ten shape lists decoded ten times): now
// the packet is corrupt, its shape is dropped with one error event, and the
// load costs what the unmodified file costs.
TEST(HostileFiles, ReproducerEditsOfTheSamples) {
  if (!std::filesystem::exists(SamplesDir())) GTEST_SKIP() << "samples folder " << SamplesDir() << " not found";
  struct Case {
    const char* file;
    size_t offset;
    std::vector<uint8_t> was, edit;
  } cases[] = {
      {"pyopenjt/SampleJT_Server.jt", 784706, {0x00}, {0x9a}},
      {"pyopenjt/SampleJT_Server.jt", 174682, {0x00, 0x02, 0x00, 0x00}, {0xff, 0xff, 0xff, 0xff}},
      {"delphi-jt-loader/butterflyvalve_v9.5.jt", 20382, {0x04, 0x62, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x80}},
  };
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  std::map<std::string, Counted> unmodified;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(c.offset));
    const std::vector<uint8_t> good = testjt::ReadWholeFile((SamplesDir() / c.file).string());
    ASSERT_GE(good.size(), c.offset + c.was.size());
    ASSERT_EQ(std::vector<uint8_t>(good.begin() + static_cast<long>(c.offset),
                                   good.begin() + static_cast<long>(c.offset + c.was.size())),
              c.was);
    if (!unmodified.count(c.file)) unmodified[c.file] = LoadCounted(dir.write("good.jt", good).string());
    const Counted& before = unmodified[c.file];
    const Counted after = LoadCounted(dir.write("edited.jt", testjt::WithBytesAt(good, c.offset, c.edit)).string());
    EXPECT_TRUE(before.load.loaded && after.load.loaded);
    EXPECT_EQ(before.load.errorEvents, 0u);
    EXPECT_EQ(after.load.errorEvents, 1u);
    EXPECT_LE(after.bytes, before.bytes + Budget(good.size()))
        << "unmodified " << before.bytes << " bytes, edited " << after.bytes;
  }
}

// The fuzz inputs of the four targets that asked for the most (they are in
// fuzz/corpus as well): each packet is corrupt and costs next to nothing.
// The first byte is the targets' selector: JT version, packet kind, cdp and
// predictor.
TEST(HostileFiles, FuzzReproducersAreCorruptAndCheap) {
  struct Case {
    const char* name;
    const char* hex;
    int major;
    int kind;  // 0: version-2 Int32 packet (cdp 2), 1: version-1 Int32 packet (predictor NULL), 2: B-rep element
  } cases[] = {
      {"cdp2: nested zero-width packets (1,053 MB)",
       "09050000000503ba00000132000000802899250000320032190004011a00ffffff00000000000000008004603a", 10, 0},
      {"brep: entity arrays (922 MB)",
       "0201010000000000000000000000000000000000000000000000000000000000000000000000000000000000000001000000010b00"
       "00000000000001000000010b0000000000000001000007011500000000209554640000006500000066000000670000004000000000",
       10, 2},
      {"cdp1: value count (790 MB)",
       "250301000000042082020000003216010005c04041801020000400020000000002000000fffffffffeffffff0c00000001000006000000"
       "000000c036",
       9, 1},
      {"cdp1: wrapped context counts (a scan per value)",
       "2503010000000420b70225012d0000000500000000000000000000160000c80900020000000002000000ffffffff2cfe000304000000000"
       "0"
       "0000000500000000000000000000160500ffff0400000000000002000000fffffffffe38",
       9, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> input = FromHex(c.hex);
    const size_t size = input.size() - 1;
    unsigned char* copy = static_cast<unsigned char*>(JTMemoryAlloc(size));
    std::memcpy(copy, input.data() + 1, size);
    ZUNOJTReaderMemory reader(copy, static_cast<int>(size), c.major, 0);
    testjt::StartCountingAllocations();
    bool corrupt = false;
    try {
      if (c.kind == 0) {
        ReadInt32CDP2(&reader, 2, PredictorNone, false);
      } else if (c.kind == 1) {
        ZUNODynamicArray<int> ints;
        ZUNODynamicArray<double> doubles;
        DecodeCDPVersion1(&reader, 0, PredictorNULL, ints, doubles);
      } else {
        ZUNOJTBrepData brep;
        brep.Read(&reader);
      }
    } catch (const Zk_Exception& e) {
      corrupt = true;
      EXPECT_STREQ(e.what(), "Encountered problem in reading input JT file.");
    }
    const uint64_t bytes = testjt::StopCountingAllocations();
    EXPECT_TRUE(corrupt);
    EXPECT_LE(bytes, uint64_t{1} << 20);
  }
}

// Copies of a few samples with a 4-byte field overwritten at spread offsets
// of each compressed segment (inflated, changed, deflated, the table entry
// pointed at the new segment) and of each shape segment, each loaded with
// its shapes, faces, edges and B-reps: none may allocate more than 20 times
// its size and 50 MB, whatever the field held.
TEST(HostileFiles, SampleCopiesWithAFieldOverwritten) {
  if (!std::filesystem::exists(SamplesDir())) GTEST_SKIP() << "samples folder " << SamplesDir() << " not found";
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  size_t copies = 0;
  for (const char* file : {"pyopenjt/fishing_reel/body.jt", "pyopenjt/opening_protection_plate1_jt9.5.jt",
                           "pyopenjt/example_block_jt9.5.jt", "delphi-jt-loader/butterflyvalve_v8.0.jt"}) {
    SCOPED_TRACE(file);
    const std::vector<uint8_t> good = testjt::ReadWholeFile((SamplesDir() / file).string());
    const Counted unmodified = LoadCounted(dir.write("good.jt", good).string());
    ASSERT_TRUE(unmodified.load.loaded);
    ASSERT_LE(unmodified.bytes, Budget(good.size()));
    const std::vector<testjt::SampleMutation> mutations =
        testjt::SegmentFieldMutations(good, 3, {0x7FFFFFFFu, 0x00FFFFFFu, 0x80000000u});
    ASSERT_FALSE(mutations.empty());
    for (const testjt::SampleMutation& m : mutations) {
      const Counted c = LoadCounted(dir.write("copy.jt", m.bytes).string());
      EXPECT_LE(c.bytes, Budget(m.bytes.size())) << m.name;
      ++copies;
    }
  }
  EXPECT_GT(copies, 100u);
}
