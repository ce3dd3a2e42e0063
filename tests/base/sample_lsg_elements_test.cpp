// The scene-graph segment of every sample file, element by element: each
// element whose reader must consume it exactly ends at its element's end, and
// the property table that follows the elements is read to the end of the data.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include "JTFormatConstants.h"
#include "Samples.h"
#include "ZUNOJTBaseNodeData.h"
#include "ZUNOJTLSGData.h"
#include "ZUNOJTReaderFile.h"
#include "ZUNOJTResultCodes.h"
#include "ZUNOJTTocSegment.h"
#include "ZUNOJTTools.h"
#include "ZUNOException.h"

namespace {
using Call = std::function<void(ZUNOJTLSGData&, ZUNOJTReader*, const _GUID&, int, int)>;
// Ties an element type to the reader method under test. The call takes the scene graph, the data
// reader, the type GUID, the object id and the number of bytes left in the element; most entries
// ignore some of these.
struct Kind {
  const char* name;
  bool exact;  // the reader must end at the element's end
  Call call;
};

// Built once, on the first call. Types missing from this map are not an error: the element loop
// steps over them.
const std::map<_GUID, Kind>& Kinds() {
  static const std::map<_GUID, Kind> k = {
      {jt::kPartitionNodeGuid, {"partition", true, [](ZUNOJTLSGData& l, ZUNOJTReader* r, const _GUID& t, int id, int) { l.ReadPartitionNodeData(r, t, id); }}},
      {jt::kPartNodeGuid, {"part", true, [](ZUNOJTLSGData& l, ZUNOJTReader* r, const _GUID& t, int id, int) { l.ReadPartNodeData(r, t, id); }}},
      {jt::kVertexShapeNodeGuid, {"vertex shape", true, [](ZUNOJTLSGData& l, ZUNOJTReader* r, const _GUID& t, int id, int) { l.ReadVertexShapeNodeData(r, t, id); }}},
      {jt::kPolylineSetShapeNodeGuid, {"poly-line set", true, [](ZUNOJTLSGData& l, ZUNOJTReader* r, const _GUID& t, int id, int) { l.ReadPolyLineNodeData(r, t, id); }}},
      {jt::kRangeLODNodeGuid, {"range LOD", true, [](ZUNOJTLSGData& l, ZUNOJTReader* r, const _GUID& t, int id, int) { l.ReadRangeLODNodeData(r, t, id); }}},
      {jt::kTriStripSetShapeNodeGuid, {"tri-strip set", true, [](ZUNOJTLSGData& l, ZUNOJTReader* r, const _GUID& t, int id, int) { l.ReadTripSetNodeData(r, t, id); }}},
      {jt::kMetaDataNodeGuid, {"meta-data node", true, [](ZUNOJTLSGData& l, ZUNOJTReader* r, const _GUID& t, int id, int) { l.ReadMetaNodeData(r, t, id); }}},
      {jt::kInstanceNodeGuid, {"instance", true, [](ZUNOJTLSGData& l, ZUNOJTReader* r, const _GUID& t, int id, int) { l.ReadInstanceNodeData(r, t, id); }}},
      {jt::kGroupNodeGuid, {"group", true, [](ZUNOJTLSGData& l, ZUNOJTReader* r, const _GUID& t, int id, int) { l.ReadGroupNodeData(r, t, id); }}},
      {jt::kSwitchNodeGuid, {"switch", true, [](ZUNOJTLSGData& l, ZUNOJTReader* r, const _GUID& t, int id, int) { l.ReadSwitchNodeData(r, t, id); }}},
      {jt::kFloatAtomGuid, {"floating atom", true, [](ZUNOJTLSGData& l, ZUNOJTReader* r, const _GUID&, int id, int) { l.ReadFloatPropertyData(r, id); }}},
      {jt::kIntegerAtomGuid, {"integer atom", true, [](ZUNOJTLSGData& l, ZUNOJTReader* r, const _GUID&, int id, int) { l.ReadIntegerPropertyData(r, id); }}},
      {jt::kStringAtomGuid, {"string atom", true, [](ZUNOJTLSGData& l, ZUNOJTReader* r, const _GUID&, int id, int) { l.ReadStringPropertyData(r, id); }}},
      {jt::kObjectReferenceAtomGuid, {"object reference atom", true, [](ZUNOJTLSGData& l, ZUNOJTReader* r, const _GUID&, int id, int) { l.ReadObjectReferencePropertyData(r, id); }}},
      {jt::kDateAtomGuid, {"date atom", false, [](ZUNOJTLSGData& l, ZUNOJTReader* r, const _GUID&, int id, int) { l.ReadDatePropertyData(r, id); }}},
      {jt::kLateLoadedAtomGuid, {"late-loaded atom", true, [](ZUNOJTLSGData& l, ZUNOJTReader* r, const _GUID&, int id, int) { l.ReadLateLoadedPropertyData(r, id); }}},
      {jt::kTransformAttributeGuid, {"transform", true, [](ZUNOJTLSGData& l, ZUNOJTReader* r, const _GUID&, int id, int n) { l.ReadTransformData(r, id, n); }}},
      {jt::kLineStyleAttributeGuid, {"line style", true, [](ZUNOJTLSGData& l, ZUNOJTReader* r, const _GUID&, int id, int) { l.ReadLineStyleData(r, id); }}},
      {jt::kMaterialAttributeGuid, {"material", true, [](ZUNOJTLSGData& l, ZUNOJTReader* r, const _GUID&, int id, int) { l.ReadMaterialData(r, id); }}},
      {jt::kTextureImageAttributeGuid, {"texture image", false, [](ZUNOJTLSGData& l, ZUNOJTReader* r, const _GUID&, int id, int) { l.ReadTextureImageData(r, id); }}},
      {jt::kPaletteMapAttributeGuid, {"palette map", false, [](ZUNOJTLSGData& l, ZUNOJTReader* r, const _GUID&, int id, int) {
         // A palette map may be refused by exception. It is swallowed here so that the loop can
         // still check the position and move on to the next element.
         try {
           l.ReadPaletteMapData(r, id);
         } catch (const Zk_Exception&) {
         }
       }}},
  };
  return k;
}

// A selection, not the whole folder: of the separate fishing reel parts only body.jt is read here.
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
    // Becomes the number of bytes after the length field, less whatever wrapper is found. The
    // declared value is kept apart because the element's end is worked out from it.
    int64_t length = declared;
    _GUID type = r->ReadGuid();
    int objectId = -1;
    // A wrapped element puts a byte, an object id and the real type GUID after the wrapper's GUID:
    // 1 + 4 + 16 = 21 bytes that no longer count as element data.
    if (type == jt::kElementWrapperGuid) {
      r->ReadByte();
      objectId = r->ReadInt32();
      type = r->ReadGuid();
      length -= 21;
    }
    // The marker is a length and an all-ones GUID with nothing after it, so the reader now stands
    // at the start of the next stream. The marker is not counted.
    if (type == ZUNOJTSegment::AllOnesGuid()) break;
    r->ReadByte();  // object base type
    // A GUID of 16 bytes and the base type byte make 17. From version 9 on, a four-byte object id
    // follows, which makes 21; before that the id stays -1 unless a wrapper supplied it.
    int64_t header = 17;
    if (r->GetMajorVersion() >= 9) {
      objectId = r->ReadInt32();
      header = 21;
    }
    // The declared length leaves out its own four bytes. An element at 100 that declares 60 ends
    // at 164; in version 9 its data starts at 125, so the call below gets 60 - 21 = 39 bytes.
    const uint64_t end = start + 4 + static_cast<uint64_t>(declared);
    EXPECT_FALSE(r->HasOverrun());
    EXPECT_LE(end, r->GetLength());
    // The checks above do not stop the function, so it leaves here instead of reading on from a
    // position that can't be trusted.
    if (r->HasOverrun() || end > r->GetLength()) return count;
    auto it = Kinds().find(type);
    if (it != Kinds().end()) {
      it->second.call(lsg, r, type, objectId, static_cast<int>(length - header));
      // Stopping short of the end is a failure for exact readers, since it means a field was
      // missed. The others may leave bytes unread but must not run into the next element.
      if (it->second.exact) EXPECT_EQ(r->Tell(), end) << it->second.name << " element at " << start;
      else EXPECT_LE(r->Tell(), end) << it->second.name << " element at " << start;
      EXPECT_FALSE(r->HasOverrun()) << it->second.name << " element at " << start;
    }
    // Puts the reader on the next element whether this one was read fully, in part or not at all,
    // so one bad reader does not spoil the elements after it.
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
  // Leaves the file reader at the segment's data, which is where the inflating call below has to
  // start.
  ZUNOJTTools::ReadSegHeader(&file, type, length, guid);
  ASSERT_EQ(type, 1);
  // Hands back a new reader over the inflated bytes, owned here. From now on positions and lengths
  // refer to that data, not to the file.
  std::unique_ptr<ZUNOJTReader> data(ZUNOJTTools::ReadEleHeaderZLIB(true, &file));
  ASSERT_NE(data, nullptr);

  ZUNOJTLSGData lsg;
  // Both streams and the property table lie one after the other in the same data, so these calls
  // must stay in this order. Each call stops just behind its own end marker.
  EXPECT_GT(ReadElements(data.get(), lsg), 0);  // graph elements
  ReadElements(data.get(), lsg);                // property atoms
  // Must hold before the first entry is taken below.
  ASSERT_FALSE(lsg.GetReadOrder().IsEmpty());
  ZUNOJTBaseNodeData* first = lsg.FindNodeByID(lsg.GetReadOrder()[0]);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetNodeType(), 1);  // every file's scene graph starts with its partition
  EXPECT_FALSE(lsg.GetPropertyAtoms().IsEmpty());

  lsg.ReadPropertyTableData(data.get());
  EXPECT_FALSE(data->HasOverrun());
  // Nothing may be left over: a wrong step in either element loop or in the table reader would
  // show up here as bytes remaining.
  EXPECT_EQ(data->GetRemaining(), 0u);
  const auto& table = lsg.GetPropertyTable();
  ASSERT_FALSE(table.IsEmpty());
  // Each element's entry is closed by a zero, so the table as a whole has to end with one.
  EXPECT_EQ(table[table.GetSize() - 1], 0);
  // Every element entry names a filed node or attribute.
  for (int p = 0; p < table.GetSize();) {
    // An entry is an element id, then pairs of ids, then a zero. For 2, 10, 11, 0 this takes 2,
    // the loop below skips the pair 10 and 11, and the last step passes the zero.
    int id = table[p++];
    EXPECT_TRUE(lsg.FindNodeByID(id) || lsg.FindAttrByID(id)) << "element " << id;
    while (p < table.GetSize() && table[p] != 0) p += 2;
    ++p;
  }
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleSceneGraph, testing::ValuesIn(kSamples),
                         [](const testing::TestParamInfo<const char*>& info) {
                           // Slashes, dots and spaces are not allowed in GoogleTest names, so all
                           // but letters and digits turn into underscores.
                           std::string name;
                           for (const char* c = info.param; *c; ++c)
                             name.push_back(std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_');
                           return name;
                         });
}  // namespace
