// Switches read by the load, run by CTest with the environment each test
// names (tests/env/CMakeLists.txt).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "SceneFile.h"
#include "TempDir.h"
#include "ZUNOJTDocument.h"
#include "ZUNOJTOptions.h"

using testjt::NodeKind;
using testjt::SceneFile;

namespace {
// Loads from inside a fresh temporary working folder, where dumps of the
// working folder land.
class LoadInTempDir : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.ok());
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    ZUNOJTOptions::ResetForTest();
  }
  void Load(const std::string& name, const std::vector<uint8_t>& bytes) {
    auto path = dir.write(name, bytes);
    ZUNOJTDocument doc(true, false);
    doc.SetFileHandle(ZUNOFileHandle(new ZUNOFile(ZUNOFilePath(ZUNOString::FromUTF8(path.string())))));
    doc.DoLoadHeader();
  }

  TempDir dir;

private:
  std::filesystem::path old_;
};

// Root partition "top" over a part and an instance of a second part.
std::vector<uint8_t> TwoParts() {
  SceneFile f(9, 5);
  f.Partition(1, u"", {2, 3}).Name(u"top.asm;1");
  f.Add(NodeKind::Part, 2).Name(u"first");
  f.Add(NodeKind::Instance, 3, {4}).Name(u"second");
  f.Add(NodeKind::Part, 4);
  return f.Build();
}

std::string Slurp(const std::filesystem::path& p) {
  std::vector<uint8_t> b = ReadFileBytes(p);
  return std::string(b.begin(), b.end());
}
}  // namespace

TEST_F(LoadInTempDir, StructureDumpWrittenBesideTheFile) {
  Load("sub/asm.jt", TwoParts());
  std::filesystem::path dump = dir.path() / "sub" / "asm.jt_FileStructure.txt";
  ASSERT_TRUE(std::filesystem::exists(dump));
  EXPECT_EQ(Slurp(dump),
            "NodeType:JTPartition(1)\nInstanceName:top\nObjectID:1\nParentObjectID:-1\nIsSubNodeProperty:False\n"
            "PartitionNodeType:0\nIsAssembly:1\nChildCount:2\nChildNodeObjectIDs:2  3  \n\n"  // named .asm
            "\tNodeType:JTPart(4)\n\tInstanceName:first\n\tObjectID:2\n\tParentObjectID:1\n"
            "\tIsSubNodeProperty:False\n\tPartitionNodeType:0\n\tIsAssembly:0\n\tChildCount:0\n"
            "\tChildNodeObjectIDs:\n\n"
            "\tNodeType:JTInstance(3)\n\tInstanceName:second\n\tObjectID:3\n\tParentObjectID:1\n"
            "\tIsSubNodeProperty:False\n\tPartitionNodeType:0\n\tIsAssembly:0\n\tChildCount:1\n"
            "\tChildNodeObjectIDs:4  \n\n"
            "\t\tNodeType:JTPart(4)\n\t\tInstanceName:second\n\t\tObjectID:4\n\t\tParentObjectID:3\n"
            "\t\tIsSubNodeProperty:False\n\t\tPartitionNodeType:0\n\t\tIsAssembly:0\n\t\tChildCount:0\n"
            "\t\tChildNodeObjectIDs:\n\n");
}

TEST_F(LoadInTempDir, StructureDumpNotWrittenForOtherValues) {
  Load("asm.jt", TwoParts());
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "asm.jt_FileStructure.txt"));
}

namespace {
// A part file of that version with one PMI segment (a PMI manager element).
std::vector<uint8_t> PartWithPMI(int minor) {
  SceneFile f(10, minor);
  f.Partition(1, u"", {2});
  f.Add(NodeKind::Part, 2);
  JTFileWriter w = f.Writer();
  testjt::ElementStream pmi(10);
  pmi.Element(jt::kPMIManagerMetaDataGuid, 7, {0, 0, 0, 0}).End();
  w.AddRawSegment(JTFileWriter::Guid(0x9A1), 3, testjt::CompressedData(pmi.bytes(), testjt::Codec::Zlib));
  return w.Build();
}
}  // namespace

// With ZUNODumpJTData the PMI read writes its element to JTReaderMemory.bin,
// which shows whether the parse read the PMI segment.
TEST_F(LoadInTempDir, PMIReadAtLoadFromVersion10_2) {
  struct Case { int minor; bool read; } cases[] = {{1, false}, {2, true}, {7, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.minor);
    std::filesystem::remove("JTReaderMemory.bin");
    Load("pmi.jt", PartWithPMI(c.minor));
    EXPECT_EQ(std::filesystem::exists("JTReaderMemory.bin"), c.read);
  }
}
