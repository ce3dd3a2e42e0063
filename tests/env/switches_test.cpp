// Run by CTest with the environment each test names (tests/env/CMakeLists.txt).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <thread>

#include "ByteWriter.h"
#include "JTFormatConstants.h"
#include "TempDir.h"
#include "ZUNOJTConstants.h"
#include "ZUNOJTMetaData.h"
#include "ZUNOJTReaderMemory.h"

namespace {
// Runs the test inside a fresh temporary working folder.
class InTempDir : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
  }
  // The working folder belongs to the whole process, so it is put back here, before dir_ is
  // destroyed along with the fixture.
  void TearDown() override { std::filesystem::current_path(old_); }
  const std::filesystem::path& dir() const { return dir_.path(); }

private:
  TempDir dir_;
  std::filesystem::path old_;
};

// Gives 3 * i + 1 bytes counting up from 0x30 + i: 0 gives the single byte 0x30, 1 gives 0x31 to
// 0x34, 2 gives 0x32 to 0x38. Length and first byte both differ, so a dump written under the wrong
// number is noticed.
std::vector<uint8_t> bytesFor(int i) {
  ByteWriter w;
  for (int k = 0; k <= i * 3; ++k) w.u8(static_cast<uint8_t>(0x30 + i + k));
  return w.bytes();
}

// Nothing is read from the readers; each is made and dropped within its turn, which is enough to
// move the counter when dumping is on.
void makeThreeReaders() {
  for (int i = 0; i < 3; ++i) {
    ByteWriter w;
    w.raw(bytesFor(i));
    ZUNOJTReaderMemory r(w.allocCopy(), static_cast<int>(w.size()), 10, 0);
  }
}

using DumpOn = InTempDir;
using DumpOff = InTempDir;
}  // namespace

TEST_F(DumpOn, NumbersDumpFilesFromZero) {
  ASSERT_EQ(jt::GetSwitches().dumpJTData, 1);
  // The counter is static, so this test needs a process in which no reader has been counted yet;
  // otherwise the names would not begin at JT_dump_0.bin.
  ASSERT_EQ(ZUNOJTReaderMemory::GetDumpCounter(), 0);
  makeThreeReaders();
  EXPECT_EQ(ZUNOJTReaderMemory::GetDumpCounter(), 3);
  for (int i = 0; i < 3; ++i) {
    std::string name = "JT_dump_" + std::to_string(i) + ".bin";
    SCOPED_TRACE(name);
    ASSERT_TRUE(std::filesystem::exists(dir() / name));
    EXPECT_EQ(ReadFileBytes(dir() / name), bytesFor(i));
  }
  EXPECT_FALSE(std::filesystem::exists(dir() / "JT_dump_3.bin"));

  // The PMI meta-data read has its reader write the whole buffer first.
  ByteWriter pmi;
  pmi.u8(9).u8(8).u8(7).u8(6);
  // Made after the check that JT_dump_3.bin is missing, since with the switch on this reader is
  // numbered too.
  ZUNOJTReaderMemory r(pmi.allocCopy(), 4, 10, 0);
  _GUID guid = jt::kPMIManagerMetaDataGuid;
  ZUNOJTMetaData meta;
  meta.ReadConcreteMetaData(&r, guid);
  EXPECT_EQ(ReadFileBytes(dir() / "JTReaderMemory.bin"), pmi.bytes());
}

TEST_F(DumpOff, WritesNothingAndKeepsTheCounter) {
  // Off covers both 0 and the unset value, -1.
  ASSERT_LE(jt::GetSwitches().dumpJTData, 0);
  makeThreeReaders();
  EXPECT_EQ(ZUNOJTReaderMemory::GetDumpCounter(), 0);
  EXPECT_TRUE(std::filesystem::is_empty(dir()));

  // DumpBuffer does not depend on the switch.
  ByteWriter w;
  w.u8(1).u8(2).u8(3);
  ZUNOJTReaderMemory r(w.allocCopy(), 3, 10, 0);
  r.DumpBuffer();
  EXPECT_EQ(ReadFileBytes(dir() / "JTReaderMemory.bin"), w.bytes());
  r.DumpBufferToFile((dir() / "copy.bin").c_str());
  EXPECT_EQ(ReadFileBytes(dir() / "copy.bin"), w.bytes());
}

TEST(Switches, Defaults) {
  const jt::Switches& s = jt::GetSwitches();
  EXPECT_EQ(s.enableDump, -1);
  EXPECT_EQ(s.dumpJTData, -1);
  EXPECT_FALSE(s.enableLatestVersion);
  EXPECT_TRUE(s.mergeTriStrips);
  EXPECT_EQ(s.decodeThreads, 0);
  const unsigned cores = std::thread::hardware_concurrency();
  // hardware_concurrency may return 0 when the number is unknown, which counts as one thread;
  // otherwise the cores are capped at 8, so 4 cores give 4 and 16 give 8.
  EXPECT_EQ(jt::DecodeThreadCount(), cores == 0 ? 1 : static_cast<int>(std::min(cores, 8u)));
}

TEST(Switches, AllSet) {
  const jt::Switches& s = jt::GetSwitches();
  EXPECT_EQ(s.enableDump, 3);
  EXPECT_EQ(s.dumpJTData, 2);
  EXPECT_TRUE(s.enableLatestVersion);
  EXPECT_FALSE(s.mergeTriStrips);  // 0 turns merging off
  EXPECT_EQ(s.decodeThreads, 3);
  EXPECT_EQ(jt::DecodeThreadCount(), 3);
}

TEST(Switches, MergeOtherNumber) { EXPECT_TRUE(jt::GetSwitches().mergeTriStrips); }
