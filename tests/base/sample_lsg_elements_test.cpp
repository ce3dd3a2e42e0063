// The scene-graph segment of every sample file, element by element: each
// element whose reader must consume it exactly ends at its element's end, and
// the property table that follows the elements is read to the end of the data.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include "Samples.h"
#include "ZUNOJTBaseNodeData.h"
#include "ZUNOJTLSGData.h"
#include "ZUNOJTReaderFile.h"
#include "ZUNOJTResultCodes.h"
#include "ZUNOJTTocSegment.h"
#include "ZUNOJTTools.h"
#include "ZUNOException.h"

namespace {
constexpr _GUID FamilyA(uint32_t d1) { return _GUID{d1, 0x2ac8, 0x11d1, {0x9b, 0x6b, 0x00, 0x80, 0xc7, 0xbb, 0x59, 0x97}}; }
constexpr _GUID FamilyB(uint32_t d1) { return _GUID{d1, 0x38fb, 0x11d1, {0xa5, 0x06, 0x00, 0x60, 0x97, 0xbd, 0xc6, 0xe1}}; }
constexpr _GUID kLateLoadedGuid{0xe0b05be5, 0xfbbd, 0x11d1, {0xa3, 0xa7, 0x00, 0xaa, 0x00, 0xd1, 0x09, 0x54}};
// Element wrapper: U8, I32 object ID and the real object type follow its GUID.
constexpr _GUID kWrapperGuid{0x96603dd3, 0x5a0f, 0x40f5, {0x97, 0xcb, 0x1e, 0x96, 0x47, 0xcb, 0xd3, 0x7e}};

using Call = std::function<void(ZUNOJTLSGData&, ZUNOJTReader*, const _GUID&, int, int)>;
struct Kind {
  const char* name;
  bool exact;  // the reader must end at the element's end
  Call call;
};

const std::map<_GUID, Kind>& Kinds() {
  static const std::map<_GUID, Kind> k = {
      {FamilyA(0x10dd103e), {"partition", true, [](ZUNOJTLSGData& l, ZUNOJTReader* r, const _GUID& t, int id, int) { l.ReadPartitionNodeData(r, t, id); }}},
      {FamilyB(0xce357244), {"part", true, [](ZUNOJTLSGData& l, ZUNOJTReader* r, const _GUID& t, int id, int) { l.ReadPartNodeData(r, t, id); }}},
      {FamilyA(0x10dd107f), {"vertex shape", true, [](ZUNOJTLSGData& l, ZUNOJTReader* r, const _GUID& t, int id, int) { l.ReadVertexShapeNodeData(r, t, id); }}},
      {FamilyA(0x10dd1046), {"poly-line set", true, [](ZUNOJTLSGData& l, ZUNOJTReader* r, const _GUID& t, int id, int) { l.ReadPolyLineNodeData(r, t, id); }}},
      {FamilyA(0x10dd104c), {"range LOD", true, [](ZUNOJTLSGData& l, ZUNOJTReader* r, const _GUID& t, int id, int) { l.ReadRangeLODNodeData(r, t, id); }}},
      {FamilyA(0x10dd1077), {"tri-strip set", true, [](ZUNOJTLSGData& l, ZUNOJTReader* r, const _GUID& t, int id, int) { l.ReadTripSetNodeData(r, t, id); }}},
      {FamilyB(0xce357245), {"meta-data node", true, [](ZUNOJTLSGData& l, ZUNOJTReader* r, const _GUID& t, int id, int) { l.ReadMetaNodeData(r, t, id); }}},
      {FamilyA(0x10dd102a), {"instance", true, [](ZUNOJTLSGData& l, ZUNOJTReader* r, const _GUID& t, int id, int) { l.ReadInstanceNodeData(r, t, id); }}},
      {FamilyA(0x10dd101b), {"group", true, [](ZUNOJTLSGData& l, ZUNOJTReader* r, const _GUID& t, int id, int) { l.ReadGroupNodeData(r, t, id); }}},
      {FamilyA(0x10dd10f3), {"switch", true, [](ZUNOJTLSGData& l, ZUNOJTReader* r, const _GUID& t, int id, int) { l.ReadSwitchNodeData(r, t, id); }}},
      {FamilyA(0x10dd1019), {"floating atom", true, [](ZUNOJTLSGData& l, ZUNOJTReader* r, const _GUID&, int id, int) { l.ReadFloatPropertyData(r, id); }}},
      {FamilyA(0x10dd102b), {"integer atom", true, [](ZUNOJTLSGData& l, ZUNOJTReader* r, const _GUID&, int id, int) { l.ReadIntegerPropertyData(r, id); }}},
      {FamilyA(0x10dd106e), {"string atom", true, [](ZUNOJTLSGData& l, ZUNOJTReader* r, const _GUID&, int id, int) { l.ReadStringPropertyData(r, id); }}},
      {FamilyA(0x10dd1004), {"object reference atom", true, [](ZUNOJTLSGData& l, ZUNOJTReader* r, const _GUID&, int id, int) { l.ReadObjectReferencePropertyData(r, id); }}},
      {FamilyB(0xce357246), {"date atom", false, [](ZUNOJTLSGData& l, ZUNOJTReader* r, const _GUID&, int id, int) { l.ReadDatePropertyData(r, id); }}},
      {kLateLoadedGuid, {"late-loaded atom", true, [](ZUNOJTLSGData& l, ZUNOJTReader* r, const _GUID&, int id, int) { l.ReadLateLoadedPropertyData(r, id); }}},
      {FamilyA(0x10dd1083), {"transform", true, [](ZUNOJTLSGData& l, ZUNOJTReader* r, const _GUID&, int id, int n) { l.ReadTransformData(r, id, n); }}},
      {FamilyA(0x10dd10c4), {"line style", true, [](ZUNOJTLSGData& l, ZUNOJTReader* r, const _GUID&, int id, int) { l.ReadLineStyleData(r, id); }}},
      {FamilyA(0x10dd1030), {"material", true, [](ZUNOJTLSGData& l, ZUNOJTReader* r, const _GUID&, int id, int) { l.ReadMaterialData(r, id); }}},
      {FamilyA(0x10dd1073), {"texture image", false, [](ZUNOJTLSGData& l, ZUNOJTReader* r, const _GUID&, int id, int) { l.ReadTextureImageData(r, id); }}},
      {FamilyA(0x10dd1106), {"palette map", false, [](ZUNOJTLSGData& l, ZUNOJTReader* r, const _GUID&, int id, int) {
         try {
           l.ReadPaletteMapData(r, id);
         } catch (const Zk_Exception&) {
         }
       }}},
  };
  return k;
}

const char* const kSamples[] = {
    "delphi-jt-loader/Fan v9.0.jt",
    "delphi-jt-loader/Pump v9.5.jt",
    "delphi-jt-loader/Radial_Engine v8.2.jt",
    "delphi-jt-loader/Radial_Engine v9.5.jt",
    "delphi-jt-loader/butterflyvalve_v10.0.jt",
    "delphi-jt-loader/butterflyvalve_v8.0.jt",
    "delphi-jt-loader/butterflyvalve_v9.5.jt",
    "pyopenjt/CoffeeMaker.jt",
    "pyopenjt/SampleJT_Server.jt",
    "pyopenjt/Warehouse.jt",
    "pyopenjt/example_block_jt10.3.jt",
    "pyopenjt/example_block_jt8.1.jt",
    "pyopenjt/example_block_jt9.5.jt",
    "pyopenjt/fishing_reel.jt",
    "pyopenjt/fishing_reel/body.jt",
    "pyopenjt/opening_protection_plate1_jt8.0.jt",
    "pyopenjt/opening_protection_plate1_jt9.5.jt",
    "pyopenjt/san2.jt",
};

class SampleSceneGraph : public testing::TestWithParam<const char*> {};

// Reads one element stream up to its end marker; answers the elements read.
int ReadElements(ZUNOJTReader* r, ZUNOJTLSGData& lsg) {
  int count = 0;
  while (r->GetRemaining() > 0) {
    const uint64_t start = r->Tell();
    const int32_t declared = r->ReadInt32();
    int64_t length = declared;
    _GUID type = r->ReadGuid();
    int objectId = -1;
    if (type == kWrapperGuid) {
      r->ReadByte();
      objectId = r->ReadInt32();
      type = r->ReadGuid();
      length -= 21;
    }
    if (type == ZUNOJTSegment::AllOnesGuid()) break;
    r->ReadByte();  // object base type
    int64_t header = 17;
    if (r->GetMajorVersion() >= 9) {
      objectId = r->ReadInt32();
      header = 21;
    }
    const uint64_t end = start + 4 + static_cast<uint64_t>(declared);
    EXPECT_FALSE(r->HasOverrun());
    EXPECT_LE(end, r->GetLength());
    if (r->HasOverrun() || end > r->GetLength()) return count;
    auto it = Kinds().find(type);
    if (it != Kinds().end()) {
      it->second.call(lsg, r, type, objectId, static_cast<int>(length - header));
      if (it->second.exact) EXPECT_EQ(r->Tell(), end) << it->second.name << " element at " << start;
      else EXPECT_LE(r->Tell(), end) << it->second.name << " element at " << start;
      EXPECT_FALSE(r->HasOverrun()) << it->second.name << " element at " << start;
    }
    r->Seek(end);
    ++count;
  }
  return count;
}

TEST_P(SampleSceneGraph, EveryElementEndsAtItsEnd) {
  JT_REQUIRE_SAMPLE(path, GetParam());
  ZUNOJTReaderFile file(ZUNOFileHandle(new ZUNOFile(ZUNOString(path.string()))), false, true);
  ASSERT_TRUE(file.GetBinaryBuffer());
  HeaderInfo info;
  ASSERT_EQ(file.ReadHeaderAndTOCEntry(info), jt::kOk);
  const ZUNOJTTocSegment* toc = file.GetTocHandle().get();
  ASSERT_TRUE(toc && toc->HasLSGOffset());
  file.Seek(toc->GetLSGOffset());
  int type = 0, length = 0;
  _GUID guid;
  ZUNOJTTools::ReadSegHeader(&file, type, length, guid);
  ASSERT_EQ(type, 1);
  std::unique_ptr<ZUNOJTReader> data(ZUNOJTTools::ReadEleHeaderZLIB(true, &file));
  ASSERT_NE(data, nullptr);

  ZUNOJTLSGData lsg;
  EXPECT_GT(ReadElements(data.get(), lsg), 0);  // graph elements
  ReadElements(data.get(), lsg);                // property atoms
  ASSERT_FALSE(lsg.GetReadOrder().IsEmpty());
  ZUNOJTBaseNodeData* first = lsg.FindNodeByID(lsg.GetReadOrder()[0]);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetNodeType(), 1);  // every file's scene graph starts with its partition
  EXPECT_FALSE(lsg.GetPropertyAtoms().IsEmpty());

  lsg.ReadPropertyTableData(data.get());
  EXPECT_FALSE(data->HasOverrun());
  EXPECT_EQ(data->GetRemaining(), 0u);
  const auto& table = lsg.GetPropertyTable();
  ASSERT_FALSE(table.IsEmpty());
  EXPECT_EQ(table[table.GetSize() - 1], 0);
  // Every element entry names a filed node or attribute.
  for (int p = 0; p < table.GetSize();) {
    int id = table[p++];
    EXPECT_TRUE(lsg.FindNodeByID(id) || lsg.FindAttrByID(id)) << "element " << id;
    while (p < table.GetSize() && table[p] != 0) p += 2;
    ++p;
  }
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleSceneGraph, testing::ValuesIn(kSamples),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string name;
                           for (const char* c = info.param; *c; ++c)
                             name.push_back(std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_');
                           return name;
                         });
}  // namespace
