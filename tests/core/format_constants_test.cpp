// The one table of object types against the format's own spelling: the
// readers and every other test take their GUIDs from it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "JTFormatConstants.h"

namespace {

// Prints the GUID in the lower-case 8-4-4-4-12 hex form the table uses. The first two bytes of
// Data4 make the fourth group and the other six the last. For kPartitionNodeGuid, Data1 prints as
// 10dd103e, Data2 as 2ac8, and Data4 begins 9b6b.
std::string Text(const _GUID& g) {
  // The text is 32 hex digits and 4 dashes, so with the terminating zero it takes 37 of these 40
  // bytes.
  char buf[40];
  std::snprintf(buf, sizeof buf, "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", g.Data1, g.Data2, g.Data3,
                g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return buf;
}

// The rows are written by hand, so a constant without a row here goes unchecked; add one with each
// new type. Expected texts must be lower case with leading zeros kept, because the comparison is
// exact.
TEST(FormatConstants, ObjectTypesAsTheFormatSpellsThem) {
  const struct {
    const _GUID& guid;
    const char* text;
  } kCases[] = {
      {jt::kElementWrapperGuid, "96603dd3-5a0f-40f5-97cb-1e9647cbd37e"},
      {jt::kPartitionNodeGuid, "10dd103e-2ac8-11d1-9b6b-0080c7bb5997"},
      {jt::kPartNodeGuid, "ce357244-38fb-11d1-a506-006097bdc6e1"},
      {jt::kGroupNodeGuid, "10dd101b-2ac8-11d1-9b6b-0080c7bb5997"},
      {jt::kInstanceNodeGuid, "10dd102a-2ac8-11d1-9b6b-0080c7bb5997"},
      {jt::kMetaDataNodeGuid, "ce357245-38fb-11d1-a506-006097bdc6e1"},
      {jt::kLODNodeGuid, "10dd102c-2ac8-11d1-9b6b-0080c7bb5997"},
      {jt::kRangeLODNodeGuid, "10dd104c-2ac8-11d1-9b6b-0080c7bb5997"},
      {jt::kSwitchNodeGuid, "10dd10f3-2ac8-11d1-9b6b-0080c7bb5997"},
      {jt::kVertexShapeNodeGuid, "10dd107f-2ac8-11d1-9b6b-0080c7bb5997"},
      {jt::kPolylineSetShapeNodeGuid, "10dd1046-2ac8-11d1-9b6b-0080c7bb5997"},
      {jt::kTriStripSetShapeNodeGuid, "10dd1077-2ac8-11d1-9b6b-0080c7bb5997"},
      {jt::kFloatAtomGuid, "10dd1019-2ac8-11d1-9b6b-0080c7bb5997"},
      {jt::kIntegerAtomGuid, "10dd102b-2ac8-11d1-9b6b-0080c7bb5997"},
      {jt::kStringAtomGuid, "10dd106e-2ac8-11d1-9b6b-0080c7bb5997"},
      {jt::kObjectReferenceAtomGuid, "10dd1004-2ac8-11d1-9b6b-0080c7bb5997"},
      {jt::kDateAtomGuid, "ce357246-38fb-11d1-a506-006097bdc6e1"},
      {jt::kLateLoadedAtomGuid, "e0b05be5-fbbd-11d1-a3a7-00aa00d10954"},
      {jt::kTransformAttributeGuid, "10dd1083-2ac8-11d1-9b6b-0080c7bb5997"},
      {jt::kLineStyleAttributeGuid, "10dd10c4-2ac8-11d1-9b6b-0080c7bb5997"},
      {jt::kMaterialAttributeGuid, "10dd1030-2ac8-11d1-9b6b-0080c7bb5997"},
      {jt::kTextureImageAttributeGuid, "10dd1073-2ac8-11d1-9b6b-0080c7bb5997"},
      {jt::kPaletteMapAttributeGuid, "10dd1106-2ac8-11d1-9b6b-0080c7bb5997"},
      {jt::kTriStripSetLODGuid, "10dd10ab-2ac8-11d1-9b6b-0080c7bb5997"},
      {jt::kPolygonSetLODGuid, "10dd109f-2ac8-11d1-9b6b-0080c7bb5997"},
      {jt::kPolylineSetLODGuid, "10dd10a1-2ac8-11d1-9b6b-0080c7bb5997"},
      {jt::kBrepElementGuid, "873a70c0-2ac8-11d1-9b6b-0080c7bb5997"},
      {jt::kWireframeElementGuid, "873a70d0-2ac8-11d1-9b6b-0080c7bb5997"},
      {jt::kPMIManagerMetaDataGuid, "ce357249-38fb-11d1-a506-006097bdc6e1"},
      {jt::kPropertyProxyMetaDataGuid, "ce357247-38fb-11d1-a506-006097bdc6e1"},
  };
  // Text returns a std::string, so this compares characters and not pointers. EXPECT rather than
  // ASSERT lets the loop go on, so one run reports every row that differs.
  for (const auto& c : kCases) EXPECT_EQ(Text(c.guid), c.text);
}

}  // namespace
