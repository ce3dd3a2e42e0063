// Every topologically compressed level of detail of the JT 9 and 10 samples.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "JTMemory.h"
#include "SampleMeshes.h"
#include "Samples.h"
#include "TestReaders.h"
#include "ZUNOJTDualVFMesh.h"
#include "ZUNOJTMeshCoderDriver.h"
#include "ZUNOJTReaderMemory.h"
#include "Zk_ErrMgr.h"

namespace {
// Runs once per sample file and decodes each compressed mesh found in it. For every one, the
// reader is placed at the start of the rep data, the driver reads the symbols and then builds the
// mesh, and the next value in the stream must match the stored vertex binding, which shows the
// right number of bytes was consumed. The loops after that compare the mesh with the flags and
// with itself.
class SampleMeshes : public testing::TestWithParam<const char*> {};

TEST_P(SampleMeshes, EveryLevelDecodesToAClosedDualMesh) {
  JT_REQUIRE_SAMPLE(path, GetParam());
  const std::vector<SampleRepData> reps = FindTopoCompressedRepData(path.string());
  // Without this check a file in which nothing was found would pass, as the loop would have no
  // rounds.
  ASSERT_FALSE(reps.empty());
  for (size_t i = 0; i < reps.size(); ++i) {
    SCOPED_TRACE("level " + std::to_string(i));
    const SampleRepData& rep = reps[i];
    auto memory = MemReader(rep.segment, rep.major, rep.minor);
    ZUNOJTReaderMemory& reader = *memory;
    reader.Seek(rep.repDataStart);
    // The report list is shared, so it is emptied per level; otherwise a report from an earlier
    // level would fail this one.
    Zk_ErrMgr::ClearReports();
    // What DecodeTopologicallyCompressedRepData does, keeping the flags.
    ZUNOJTMeshCoderDriver driver;
    driver.ReadCompressedSymbols(&reader);
    // Copied by value before Decode, so the checks below do not depend on what the driver holds
    // afterwards.
    const ZUNODynamicArray<int> flags = driver.GetStreams().flags;
    std::unique_ptr<ZUNOJTDualVFMesh> mesh(driver.Decode());
    ASSERT_NE(mesh, nullptr);
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(Zk_ErrMgr::Reports().empty()) << Zk_ErrMgr::Reports().front();
    EXPECT_FALSE(reader.HasOverrun());
    // The vertex records begin right after the hash, with the binding again.
    EXPECT_EQ(reader.ReadInt64(), rep.vertexBinding);
    ASSERT_GT(mesh->numVts(), 0);
    // Stops the test here on a mismatch, because flags is indexed by v below.
    ASSERT_EQ(flags.GetSize(), mesh->numVts());

    long valences = 0, degrees = 0;
    int emptySlots = 0, misgrouped = 0, nonTriangles = 0;
    for (int v = 0; v < mesh->numVts(); ++v) {
      valences += mesh->valence(v);
      // Flagged polygons close the holes of the surface: they belong to no
      // group. Every other polygon is a triangle of a group.
      if ((mesh->vtxGrp(v) >= 0) != (flags[v] == 0)) ++misgrouped;
      if (flags[v] == 0 && mesh->valence(v) != 3) ++nonTriangles;
    }
    for (int f = 0; f < mesh->numFaces(); ++f) {
      degrees += mesh->degree(f);
      // A slot still holding -1 was never linked to a polygon.
      if (mesh->emptyFaceSlots(f) != 0 || mesh->findVtxSlot(f, -1) != -1) ++emptySlots;
    }
    // Each link is counted once from either side: a lone triangle gives one valence of 3 and three
    // degrees of 1, so 3 on both sides.
    EXPECT_EQ(valences, degrees);
    EXPECT_EQ(emptySlots, 0);
    EXPECT_EQ(misgrouped, 0);
    EXPECT_EQ(nonTriangles, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(JT9And10, SampleMeshes,
                         testing::Values("delphi-jt-loader/Fan v9.0.jt", "delphi-jt-loader/Pump v9.5.jt",
                                         "delphi-jt-loader/Radial_Engine v9.5.jt",
                                         "delphi-jt-loader/butterflyvalve_v9.5.jt",
                                         "delphi-jt-loader/butterflyvalve_v10.0.jt", "pyopenjt/CoffeeMaker.jt",
                                         "pyopenjt/SampleJT_Server.jt", "pyopenjt/example_block_jt9.5.jt",
                                         "pyopenjt/example_block_jt10.3.jt",
                                         "pyopenjt/opening_protection_plate1_jt9.5.jt"));
}  // namespace
