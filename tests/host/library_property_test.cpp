#include <gtest/gtest.h>

#include <memory>

#include "ZUNOEvents.h"
#include "ZUNOLibrary.h"
#include "ZUNOPoint3D.h"
#include "ZUNOProperty.h"

namespace {
class HostLibrary : public ::testing::Test {
protected:
  void SetUp() override {
    ZUNOLibrary::ResetForTest();
    ZUNOEventRecorder::Clear();
  }
  void TearDown() override { ZUNOLibrary::ResetForTest(); }
};
}  // namespace

TEST_F(HostLibrary, KnownNameLoadsAndDeleteReleases) {
  struct Case { const char* name; bool failing; uint32_t result; std::vector<std::string> events; } cases[] = {
      {"7z", false, 0, {"load 7z", "release 7z"}},
      {"7z", true, 1, {"load failed 7z"}},
      {"unknownlib", false, 1, {"load failed unknownlib"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.failing ? " failing" : ""));
    // The reset is repeated for each case because the fixture runs only once per test; without it,
    // log entries of earlier cases would add to the count checked after the loop.
    ZUNOLibrary::ResetForTest();
    ZUNOEventRecorder::Clear();
    // The failure is set by name and before the load. An unknown name fails even without it, as
    // the last row shows.
    ZUNOLibrary::SetLoadFailsForTest(ZUNOString(c.name), c.failing);
    auto lib = std::make_unique<ZUNOLibrary>(ZUNOString(c.name), ZUNOString(""), ZUNOString(""));
    EXPECT_EQ(ZUNOLibrary::LiveObjects(), 1);
    lib->SetUnloadable(false);
    EXPECT_FALSE(lib->IsUnloadable());
    // The load returns 0 for success and 1 for failure, and only a successful load leaves the
    // library loaded.
    EXPECT_EQ(lib->LoadAndInitialize(true), c.result);
    EXPECT_EQ(lib->IsLoaded(), c.result == 0);
    // Deleting here, before the events are read, lets the release show up. A library that failed
    // to load records no release.
    lib.reset();
    EXPECT_EQ(ZUNOLibrary::LiveObjects(), 0);
    EXPECT_EQ(ZUNOEventRecorder::Texts(ZUNOEventKind::Library), c.events);
  }
  EXPECT_EQ(ZUNOLibrary::CallLog().size(), 4u);  // new, SetUnloadable, LoadAndInitialize, delete of the last case
}

TEST_F(HostLibrary, CallLogRecordsEachCall) {
  {
    // The inner block ends the object's life before the log is compared, so that the delete entry
    // is already there.
    ZUNOLibrary lib(ZUNOString("7z"), ZUNOString(""), ZUNOString(""));
    lib.SetUnloadable(false);
    lib.LoadAndInitialize(true);
    lib.SetUnloadable(true);
  }
  EXPECT_EQ(ZUNOLibrary::CallLog(), (std::vector<std::string>{"7z: new", "7z: SetUnloadable(false)",
                                                              "7z: LoadAndInitialize(true) -> 0",
                                                              "7z: SetUnloadable(true)", "7z: delete"}));
}

TEST(HostProperty, ContainerHandsOutItsProperties) {
  ZUNODynamicArray<ZUNOPropertyHandle> list;
  list.Add(ZUNOPropertyHandle(new ZUNOProperty(ZUNOString("Material"), 1, ZUNOString("Steel"))));
  list.Add(ZUNOPropertyHandle(new ZUNOProperty(ZUNOString("Count"), 2, ZUNOString("-5"))));
  ZUNOPropertyContainerHandle container(new ZUNOPropertyContainer(list, ZUNOString("Bracket")));
  list.Clear();  // the container keeps its own copy

  EXPECT_EQ(container->GetPropertyName(), ZUNOString("Bracket"));
  ASSERT_EQ(container->GetNumberOfUserProperties(), 2);
  ZUNOPropertyHandle p;
  EXPECT_EQ(container->GetIthUserProperties(1, p), 0u);
  ZUNOString name, value;
  int type = 0;
  p->GetData(name, value, type);
  EXPECT_EQ(name, ZUNOString("Count"));
  // The value stays text whatever the type number says.
  EXPECT_EQ(value, ZUNOString("-5"));
  EXPECT_EQ(type, 2);

  ZUNOPropertyHandle untouched = p;
  // Valid indexes run from 0 to 1 here. One past the end and -1 both fail and leave the caller's
  // handle as it was.
  EXPECT_NE(container->GetIthUserProperties(2, untouched), 0u);
  EXPECT_NE(container->GetIthUserProperties(-1, untouched), 0u);
  EXPECT_TRUE(untouched == p);
  EXPECT_FALSE(ZUNOPropertyContainerHandle().IsValid());
}

TEST(HostPoint3D, HoldsItsCoordinates) {
  ZUNOPoint3D p(1.5, -2.0, 3.25);
  EXPECT_EQ(p.GetX(), 1.5);
  EXPECT_EQ(p.GetY(), -2.0);
  EXPECT_EQ(p.GetZ(), 3.25);
  EXPECT_EQ(ZUNOPoint3D(), ZUNOPoint3D(0, 0, 0));
  EXPECT_NE(p, ZUNOPoint3D());
}
