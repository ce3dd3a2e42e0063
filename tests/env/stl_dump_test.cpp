// The ASCII STL dump of shape LODs, run with ZUNOJTEnableDump=1 (see
// CMakeLists.txt): each file lands in TMPDIR, named as asked with every ':'
// turned into '_', and nothing else is left there or in the working folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "HandMesh.h"
#include "ShapeLODAccess.h"
#include "TempDir.h"
#include "ZUNOJTConstants.h"
#include "ZUNOJTData.h"
#include "ZUNOJTShapeLOD.h"
#include "ZUNOJTVisualEntity.h"

namespace {
const _GUID kTriStrip = {0x10dd10ab, 0x2ac8, 0x11d1, {0x9b, 0x6b, 0x00, 0x80, 0xc7, 0xbb, 0x59, 0x97}};
const char kEmptyStl[] = "solid ShapeLod\nendsolid";

// TMPDIR and the working folder are fresh empty folders for each test.
class StlDump : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(tmp.ok() && cwd.ok());
    if (const char* v = std::getenv("TMPDIR")) oldTmp_ = v;
    ::setenv("TMPDIR", tmp.path().c_str(), 1);
    oldCwd_ = std::filesystem::current_path();
    std::filesystem::current_path(cwd.path());
  }
  void TearDown() override {
    std::filesystem::current_path(oldCwd_);
    if (oldTmp_.empty())
      ::unsetenv("TMPDIR");
    else
      ::setenv("TMPDIR", oldTmp_.c_str(), 1);
  }
  static std::set<std::string> Files(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
  }
  static std::string Text(const std::filesystem::path& p) {
    std::vector<uint8_t> b = ReadFileBytes(p);
    return std::string(b.begin(), b.end());
  }

  // Both made under the TMPDIR the test started with.
  TempDir cwd;
  TempDir tmp;

private:
  std::string oldTmp_;
  std::filesystem::path oldCwd_;
};

ZUNOJTShapeLODHandle MeshedLOD() {
  ZUNOJTShapeLODHandle lod(new ZUNOJTShapeLOD(kTriStrip, false));
  ZUNOJTShapeLODTestAccess::SetMesh(*lod, BuildHandMesh({{{0, 1, 2}, 0}}, 3));
  lod->GetVertexCoordinates() = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  return lod;
}
}  // namespace

TEST_F(StlDump, ColonsBecomeUnderscoresAndOnlyTheFileIsLeft) {
  ASSERT_GT(jt::GetSwitches().enableDump, 0);
  for (bool meshed : {false, true}) {
    SCOPED_TRACE(meshed ? "meshed LOD" : "tri-strip LOD");
    ZUNOJTShapeLODHandle lod = meshed ? MeshedLOD() : ZUNOJTShapeLODHandle(new ZUNOJTShapeLOD(kTriStrip, false));
    ZUNOString name(meshed ? "C:part:1" : "plain");
    lod->DumpSTLFile(name);
    const std::string want = meshed ? "C_part_1" : "plain";
    EXPECT_EQ(name.toUTF8(), want);
    EXPECT_EQ(Text(tmp.path() / (want + ".stl")), kEmptyStl);
    if (meshed) {
      EXPECT_NE(lod->GetMesh(), nullptr);  // the dump leaves the LOD as it was
    }
  }
  EXPECT_EQ(Files(tmp.path()), (std::set<std::string>{"C_part_1.stl", "plain.stl"}));
  EXPECT_TRUE(Files(cwd.path()).empty());
}

// The visual-entity tree dumps every shape LOD as <model name>_<shape>_<level>,
// counting the positions of empty handles.
TEST_F(StlDump, EveryShapeLODOfTheModelIsDumped) {
  ZUNOJTData model(true, false, true);
  ZUNOString name("model:x");
  model.SetName(name);
  ZUNODynamicArray<ZUNOJTShapeLODHandle> first, second;
  first.Add(ZUNOJTShapeLODHandle());
  first.Add(MeshedLOD());
  second.Add(ZUNOJTShapeLODHandle(new ZUNOJTShapeLOD(kTriStrip, false)));
  model.AddShape(first);
  model.AddShape(second);
  ZUNOJTVisualEntityHandle root;
  model.GetVisualEntity(root);
  EXPECT_EQ(Files(tmp.path()), (std::set<std::string>{"model_x_0_1.stl", "model_x_1_0.stl"}));
  for (const std::string& f : Files(tmp.path())) EXPECT_EQ(Text(tmp.path() / f), kEmptyStl) << f;
  EXPECT_TRUE(Files(cwd.path()).empty());
}

TEST_F(StlDump, NothingIsWrittenWhereNoFileCanBeMade) {
  ZUNOJTShapeLODHandle lod(new ZUNOJTShapeLOD(kTriStrip, false));
  ZUNOString inMissingFolder("no/such/folder");
  lod->DumpSTLFile(inMissingFolder);
  EXPECT_TRUE(Files(tmp.path()).empty());  // nor the service's empty file
  ::setenv("TMPDIR", (tmp.path() / "missing").c_str(), 1);
  ZUNOString plain("plain");
  lod->DumpSTLFile(plain);
  EXPECT_TRUE(Files(tmp.path()).empty());
  EXPECT_TRUE(Files(cwd.path()).empty());
}
