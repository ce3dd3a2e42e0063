/*
 * Checks the scene-graph container by feeding it single elements, built byte by byte, through
 * in-memory readers for JT 8, 9 and 10. A read call parses one element and files the result under
 * an object id, and later lookups find it by that id. The first tests cover this filing, with
 * duplicates, bad data, map growth and the property table. The Chain tests then link three nodes
 * by hand, attach materials and atoms to them, and check how colour, name, layer, units and shape
 * attributes are resolved along the path to the root.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Cdp2Writer.h"
#include "SceneGraphElements.h"
#include "ZUNOJTBaseAttributeData.h"
#include "ZUNOJTBrepData.h"
#include "ZUNOJTGroupNodeData.h"
#include "ZUNOJTLSGData.h"
#include "ZUNOJTLateLoadedPropertyAtomData.h"
#include "ZUNOException.h"
#include "ZUNOJTMaterialAttributeData.h"
#include "ZUNOJTPaletteMapAttributeData.h"
#include "ZUNOJTShapeAttributes.h"
#include "ZUNOJTStringPropertyAtomData.h"

namespace {
const JTVersion kJT8{8, 1, "JT8"};
const JTVersion kJT9{9, 5, "JT9"};
const JTVersion kJT10{10, 0, "JT10"};
const _GUID kNoType{0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
constexpr int kElementId = 77;  // in the element (JT 8)
constexpr int kHeaderId = 100;  // from the element header (JT 9 on)

// Selects which lookup and which collection of the container must hold the object after the read.
enum class Filed { Node, Atom, Attribute };

// One kind of element: `build` writes its bytes in the layout of the given version, and `call`
// runs the container's matching read with the id from the element header.
struct Member {
  const char* name;
  Filed filed;
  std::function<void(ByteWriter&, const JTVersion&)> build;
  std::function<void(ZUNOJTLSGData&, ZUNOJTReader*, int)> call;
};

// The JT 10 tests pass 0 as id, because from JT 9 on the atom is filed under the id given to the
// read call.
void StringAtom(ByteWriter& w, const JTVersion& v, int id, const std::u16string& text) {
  BaseAtom(w, v, id);
  ClassVersion(w, v);  // version
  w.mbstring(text);
}

// The version number takes 16 bits in JT 9 and one byte from JT 10, and is absent before that.
// `red` goes into the diffuse colour, the one that GetColorByNode reports, so tests can tell
// materials apart by it. Green 0.5 and blue 0.25 are the same in each material.
void MaterialElement(ByteWriter& w, const JTVersion& v, int id, float red) {
  BaseAttribute(w, v, id);
  if (v.major == 9) w.i16(1);             // version
  if (v.major >= 10) w.u8(1);             // version
  w.u16(0);                               // data flags
  w.f32(0).f32(0).f32(0).f32(1);          // ambient
  w.f32(red).f32(0.5f).f32(0.25f).f32(1); // diffuse
  w.f32(0).f32(0).f32(0).f32(1);          // specular
  w.f32(0).f32(0).f32(0).f32(1);          // emission
  w.f32(0);                               // shininess
  if (v.major >= 10) w.f32(0).f32(0);     // reflectivity, bumpiness
}

std::vector<Member> Members() {
  // Builds an entry for a node that begins with group data and may add fields of its own. `extra`
  // is captured by value because the entry outlives this call; a nullptr argument becomes an empty
  // function, which is tested before use.
  auto node = [](const char* name, std::function<void(ZUNOJTLSGData&, ZUNOJTReader*, int)> call,
                 std::function<void(ByteWriter&, const JTVersion&)> extra) {
    return Member{name, Filed::Node,
                  [extra](ByteWriter& w, const JTVersion& v) {
                    GroupNode(w, v, kElementId, {}, {});
                    if (extra) extra(w, v);
                  },
                  call};
  };
  std::vector<Member> m;
  m.push_back(node("Group", [](ZUNOJTLSGData& l, ZUNOJTReader* r, int id) { l.ReadGroupNodeData(r, kNoType, id); }, nullptr));
  // The same six bytes follow the group data in all three versions.
  m.push_back(node("Switch", [](ZUNOJTLSGData& l, ZUNOJTReader* r, int id) { l.ReadSwitchNodeData(r, kNoType, id); },
                   [](ByteWriter& w, const JTVersion&) { w.i16(1).i32(0); }));  // version, selected child
  // LOD: JT 10 holds one byte after the group data; earlier versions a count,
  // that many F32 and one more F32.
  m.push_back(node("LOD", [](ZUNOJTLSGData& l, ZUNOJTReader* r, int id) { l.ReadLODNodeData(r, kNoType, id); },
                   [](ByteWriter& w, const JTVersion& v) {
                     if (v.major >= 10) {
                       w.u8(1);  // version
                       // Nothing else may be written here: the test requires the read to end
                       // exactly at the last byte.
                       return;
                     }
                     if (v.major == 9) w.u16(1);                 // version
                     // The count covers the values 1 and 2 alone; the 3 is the separate float that
                     // follows them. A reader that took the count as 3, or missed the last float,
                     // would stop at the wrong position.
                     w.i32(2).f32(1).f32(2).f32(3);             // count, values, one more F32
                   }));
  m.push_back({"PolyLine", Filed::Node,
               [](ByteWriter& w, const JTVersion& v) {
                 BaseNode(w, v, kElementId, {});
                 ClassVersion(w, v);                                    // base shape version
                 // 48 bytes of bounds up to JT 9 and 24 from JT 10.
                 for (int i = 0; i < (v.major <= 9 ? 12 : 6); ++i) w.f32(0);  // bounding boxes
                 w.f32(0);                                              // area
                 for (int i = 0; i < 7; ++i) w.i32(0);                  // count ranges, size
                 w.f32(0);                                              // compression level
                 if (v.major < 9) {
                   w.i32(0).i32(0).i32(0).u32(0);                       // bindings, quantization
                 } else {
                   ClassVersion(w, v, 1);                               // vertex shape version
                   w.u64(0);                                            // vertex binding
                   if (v.major == 9) w.u32(0);                          // quantization
                 }
                 // Class version 2 goes together with the additional 64-bit bindings at the end of
                 // the JT 9 layout; the two have to be changed together.
                 ClassVersion(w, v, 2);                                 // poly-line version
                 w.f32(1.5f);                                           // area factor
                 if (v.major == 9) w.u64(0);                            // vertex bindings (version 2, JT 9)
               },
               [](ZUNOJTLSGData& l, ZUNOJTReader* r, int id) { l.ReadPolyLineNodeData(r, kNoType, id); }});
  m.push_back({"StringAtom", Filed::Atom,
               [](ByteWriter& w, const JTVersion& v) { StringAtom(w, v, kElementId, u"x"); },
               [](ZUNOJTLSGData& l, ZUNOJTReader* r, int id) { l.ReadStringPropertyData(r, id); }});
  m.push_back({"Material", Filed::Attribute,
               [](ByteWriter& w, const JTVersion& v) { MaterialElement(w, v, kElementId, 0.5f); },
               [](ZUNOJTLSGData& l, ZUNOJTReader* r, int id) { l.ReadMaterialData(r, id); }});
  m.push_back({"Transform", Filed::Attribute,
               [](ByteWriter& w, const JTVersion& v) {
                 BaseAttribute(w, v, kElementId);
                 ClassVersion(w, v);  // version
                 // An empty mask announces no stored matrix values, so the element ends here.
                 w.u16(0);            // stored-values mask
               },
               [](ZUNOJTLSGData& l, ZUNOJTReader* r, int id) { l.ReadTransformData(r, id, static_cast<int>(r->GetLength())); }});
  return m;
}
}  // namespace

// Runs each kind of element in each version and checks two things: that the read consumes
// precisely the bytes written, and that the object is filed under the right id in the right
// collection.
TEST(LSGData, FilesByObjectIdOfElementOrHeader) {
  for (const Member& m : Members()) {
    for (const JTVersion& v : {kJT8, kJT9, kJT10}) {
      SCOPED_TRACE(std::string(m.name) + " " + v.name);
      ByteWriter w;
      m.build(w, v);
      auto r = MemReader(w, v);
      ZUNOJTLSGData lsg;
      m.call(lsg, r.get(), kHeaderId);
      // A field read with the wrong width, or one left out, shows up here even when the object
      // itself looks right.
      EXPECT_EQ(r->Tell(), w.size());
      EXPECT_FALSE(r->HasOverrun());
      // The element carries 77 and the call passes 100. A JT 8 node must be found under 77 and not
      // under 100, a JT 9 or JT 10 node the other way round.
      int id = v.major < 9 ? kElementId : kHeaderId;
      int other = v.major < 9 ? kHeaderId : kElementId;
      switch (m.filed) {
        case Filed::Node:
          ASSERT_NE(lsg.FindNodeByID(id), nullptr);
          EXPECT_EQ(lsg.FindNodeByID(id)->GetObjectId(), id);
          EXPECT_EQ(lsg.FindNodeByID(other), nullptr);
          // Nodes alone enter the read order. Atoms and attributes must leave it empty, as the
          // other two cases check.
          EXPECT_EQ(lsg.GetReadOrder().std(), std::vector<int>{id});
          break;
        case Filed::Atom:
          ASSERT_NE(lsg.FindPropertyAtomByID(id), nullptr);
          EXPECT_EQ(lsg.GetPropertyAtoms().GetSize(), 1);
          EXPECT_TRUE(lsg.GetReadOrder().IsEmpty());
          break;
        case Filed::Attribute:
          ASSERT_NE(lsg.FindAttrByID(id), nullptr);
          EXPECT_EQ(lsg.GetBaseAttributeData().GetSize(), 1);
          EXPECT_TRUE(lsg.GetReadOrder().IsEmpty());
          break;
      }
    }
  }
}

TEST(LSGData, MaterialIdentifierIsTheObjectIdInDecimal) {
  ByteWriter w;
  MaterialElement(w, kJT10, 0, 0.5f);
  auto r = MemReader(w, kJT10);
  ZUNOJTLSGData lsg;
  // The element was written with id 0, so "4711" can come only from the id passed here.
  lsg.ReadMaterialData(r.get(), 4711);
  auto* m = static_cast<ZUNOJTMaterialAttributeData*>(lsg.FindAttrByID(4711));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->GetMaterial()->identifier, ZUNOString("4711"));
}

TEST(LSGData, PaletteMapFromOnePacket) {
  ByteWriter w;
  BaseAttribute(w, kJT10, 0);
  w.u8(1);                                              // version
  // The repeated 7 and the closing 0 must survive: the indices are a plain sequence, neither
  // sorted nor made unique.
  cdp2w::putBitLengthPacket(w, {7, 3, 7, 0});           // palette indices
  const size_t packetEnd = w.size();
  w.i32(0);                                             // trailing value, for the dispatch to pass over
  auto r = MemReader(w, {10, 4, "JT10_4"});
  ZUNOJTLSGData lsg;
  lsg.ReadPaletteMapData(r.get(), 9);
  // The read must stop right after the packet and leave the four trailing bytes unread for its
  // caller.
  EXPECT_EQ(r->Tell(), packetEnd);
  auto* a = static_cast<ZUNOJTPaletteMapAttributeData*>(lsg.FindAttrByID(9));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetPaletteIndices().std(), (std::vector<int>{7, 3, 7, 0}));

  // A packet that cannot be decoded throws and files nothing (ASan: nothing leaks).
  ByteWriter bad;
  BaseAttribute(bad, kJT10, 0);
  bad.u8(1);                          // version
  // The count is the largest signed 32-bit number, and no packet data follows it. Decoding has to
  // give up on the count itself.
  bad.i32(0x7FFFFFFF).i8(1);          // value count above the packet limit, bit-length codec
  auto rb = MemReader(bad, kJT10);
  EXPECT_THROW(lsg.ReadPaletteMapData(rb.get(), 10), Zk_Exception);
  // The container still holds the palette map filed under 9 and nothing else, so a failed read
  // leaves earlier content untouched.
  EXPECT_EQ(lsg.FindAttrByID(10), nullptr);
  EXPECT_EQ(lsg.GetBaseAttributeData().GetSize(), 1);
}

// A null reader is accepted by each of these calls and leaves the container as it was, with no
// empty object filed under id 1.
TEST(LSGData, NullReaderFilesNothing) {
  ZUNOJTLSGData lsg;
  lsg.ReadGroupNodeData(nullptr, kNoType, 1);
  lsg.ReadStringPropertyData(nullptr, 1);
  lsg.ReadMaterialData(nullptr, 1);
  lsg.ReadPropertyTableData(nullptr);
  EXPECT_TRUE(lsg.GetReadOrder().IsEmpty());
  EXPECT_TRUE(lsg.GetPropertyAtoms().IsEmpty());
  EXPECT_TRUE(lsg.GetBaseAttributeData().IsEmpty());
  EXPECT_TRUE(lsg.GetPropertyTable().IsEmpty());
}

// A new container answers lookups without failing. GetColor and GetName give the same grey and the
// same empty text for zero, negative and large arguments alike.
TEST(LSGData, DefaultsAndFixedAnswers) {
  ZUNOJTLSGData lsg;
  EXPECT_EQ(lsg.GetSegmentType(), 0);
  EXPECT_EQ(lsg.GetSegmentGUID(), ZUNOJTSegment::AllOnesGuid());
  EXPECT_EQ(lsg.GetRoot(), nullptr);
  EXPECT_TRUE(lsg.IsMonolithicFile());
  EXPECT_TRUE(lsg.GetUnits().isEmpty());
  EXPECT_EQ(lsg.GetNodeMap().GetSlotCount(), 17);
  EXPECT_EQ(lsg.GetPropertyAtomMap().GetSlotCount(), 17);
  EXPECT_EQ(lsg.GetAttributeMap().GetSlotCount(), 17);
  for (int any : {0, -3, 99}) {
    RGBA c = lsg.GetColor(any);
    EXPECT_EQ(c.red, 0.6f);
    EXPECT_EQ(c.green, 0.6f);
    EXPECT_EQ(c.blue, 0.6f);
    EXPECT_EQ(c.alpha, 1.0f);
    EXPECT_TRUE(lsg.GetName(any).isEmpty());
  }
  EXPECT_EQ(lsg.GetFatherNode(nullptr), nullptr);
  EXPECT_EQ(lsg.FindNodeByID(1), nullptr);
}

// Reading an id twice is not an error. The map keeps the first object, while the read order and
// the list of atoms record both reads.
TEST(LSGData, DuplicateIdsKeepTheFirstObject) {
  ZUNOJTLSGData lsg;
  for (int childCount : {1, 2}) {
    ByteWriter w;
    // One child in the first element and two in the second, so the child count tells which of the
    // two objects the lookup returned.
    std::vector<int> children(static_cast<size_t>(childCount), 3);
    GroupNode(w, kJT10, 0, {}, children);
    auto r = MemReader(w, kJT10);
    lsg.ReadGroupNodeData(r.get(), kNoType, 5);
  }
  // The read order can hold an id twice while the map has one entry for it, so the two sizes need
  // not agree.
  EXPECT_EQ(lsg.GetReadOrder().std(), (std::vector<int>{5, 5}));
  auto* first = static_cast<ZUNOJTGroupNodeData*>(lsg.FindNodeByID(5));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetChildIDs().GetSize(), 1);
  EXPECT_EQ(lsg.GetNodeMap().GetSize(), 1);

  for (const char16_t* text : {u"first", u"second"}) {
    ByteWriter w;
    StringAtom(w, kJT10, 0, text);
    auto r = MemReader(w, kJT10);
    lsg.ReadStringPropertyData(r.get(), 8);
  }
  EXPECT_EQ(lsg.GetPropertyAtoms().GetSize(), 2);  // both owned
  auto* atom = static_cast<ZUNOJTStringPropertyAtomData*>(lsg.FindPropertyAtomByID(8));
  ASSERT_NE(atom, nullptr);
  EXPECT_EQ(atom->GetValue(), ZUNOString("first"));
}

TEST(LSGData, ThirteenthEntryDoublesTheMap) {
  ZUNOJTLSGData lsg;
  for (int id = 1; id <= 13; ++id) {
    ByteWriter w;
    GroupNode(w, kJT10, 0, {}, {});
    auto r = MemReader(w, kJT10);
    lsg.ReadGroupNodeData(r.get(), kNoType, id);
    // Twelve entries fit into the first 17 slots; the thirteenth raises the count to 34.
    EXPECT_EQ(lsg.GetNodeMap().GetSlotCount(), id <= 12 ? 17 : 34) << "after entry " << id;
  }
  // Entries filed before the growth must still be found in the larger table.
  for (int id = 1; id <= 13; ++id) EXPECT_NE(lsg.FindNodeByID(id), nullptr);
}

// The table is kept as one flat list: element id, then key and value pairs, then the 0 that closes
// the element. Data that ends inside an element keeps what was read up to there, with no
// terminator added. A negative count, or one the data cannot hold, yields nothing at all, not even
// the complete element 10 that follows it.
TEST(LSGData, PropertyTableLayout) {
  struct Case {
    const char* name;
    std::function<void(ByteWriter&)> build;
    std::vector<int> expected;
  } cases[] = {
      {"two elements",
       [](ByteWriter& w) {
         w.u16(1).i32(2);                 // version, element count
         // The version and the element count are consumed by the read and do not appear in the
         // stored list.
         w.i32(10).i32(1).i32(2).i32(3).i32(4).i32(0);  // element 10: (1, 2), (3, 4), end
         w.i32(11).i32(5).i32(6).i32(0);  // element 11: (5, 6), end
       },
       {10, 1, 2, 3, 4, 0, 11, 5, 6, 0}},
      {"element without properties",
       [](ByteWriter& w) { w.u16(1).i32(1).i32(12).i32(0); },
       {12, 0}},
      {"missing terminator ends at end of data",
       [](ByteWriter& w) { w.u16(1).i32(1).i32(10).i32(1).i32(2); },
       {10, 1, 2}},
      {"key without value at end of data",
       [](ByteWriter& w) { w.u16(1).i32(1).i32(10).i32(1); },
       {10, 1}},
      {"count larger than the data",
       [](ByteWriter& w) { w.u16(1).i32(0x7FFFFFFF).i32(10).i32(0); },
       {}},
      {"negative count", [](ByteWriter& w) { w.u16(1).i32(-1).i32(10).i32(0); }, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ByteWriter w;
    c.build(w);
    auto r = MemReader(w, kJT10);
    ZUNOJTLSGData lsg;
    lsg.ReadPropertyTableData(r.get());
    EXPECT_EQ(lsg.GetPropertyTable().std(), c.expected);
  }
  // A second table is appended.
  ByteWriter w;
  w.u16(1).i32(1).i32(12).i32(0);
  ZUNOJTLSGData lsg;
  for (int i = 0; i < 2; ++i) {
    // Each pass needs a new reader, since the first one has reached its end. The bytes match those
    // of the JT 10 case above, so the table layout is the same for JT 8.
    auto r = MemReader(w, kJT8);
    lsg.ReadPropertyTableData(r.get());
  }
  EXPECT_EQ(lsg.GetPropertyTable().std(), (std::vector<int>{12, 0, 12, 0}));
}

namespace {
// A three-level chain grandparent -> parent -> leaf filed in a container and
// linked by hand, as tree building would link it.
class Chain : public ::testing::Test {
protected:
  // Files the nodes 1 to 3, the materials 20 to 22, the text atoms 30 to 33 and one late-loaded
  // atom 40. Only the parent links are set here; each test attaches the attributes and atoms it
  // needs, so a path starts out with no colour, name, layer or unit.
  void SetUp() override {
    for (int id : {1, 2, 3}) {  // read order: grandparent, parent, leaf
      ByteWriter w;
      GroupNode(w, kJT10, 0, {}, {});
      auto r = MemReader(w, kJT10);
      lsg.ReadGroupNodeData(r.get(), kNoType, id);
    }
    // These pointers are borrowed from the container and remain usable as long as `lsg` holds the
    // nodes.
    grandparent = Node(1);
    parent = Node(2);
    leaf = Node(3);
    parent->SetParent(grandparent);
    leaf->SetParent(parent);
    // Red 0.1, 0.2 and 0.3 belong to the ids 20, 21 and 22, so a colour result names the material
    // it came from.
    File([](ByteWriter& w) { MaterialElement(w, kJT10, 0, 0.1f); }, [](ZUNOJTLSGData& l, ZUNOJTReader* r) { l.ReadMaterialData(r, 20); });
    File([](ByteWriter& w) { MaterialElement(w, kJT10, 0, 0.2f); }, [](ZUNOJTLSGData& l, ZUNOJTReader* r) { l.ReadMaterialData(r, 21); });
    File([](ByteWriter& w) { MaterialElement(w, kJT10, 0, 0.3f); }, [](ZUNOJTLSGData& l, ZUNOJTReader* r) { l.ReadMaterialData(r, 22); });
    File([](ByteWriter& w) { StringAtom(w, kJT10, 0, u"12"); }, [](ZUNOJTLSGData& l, ZUNOJTReader* r) { l.ReadStringPropertyData(r, 30); });
    // Used as a node name this is cut to "bolt"; used as a material name it stays whole.
    File([](ByteWriter& w) { StringAtom(w, kJT10, 0, u"bolt.part;1"); }, [](ZUNOJTLSGData& l, ZUNOJTReader* r) { l.ReadStringPropertyData(r, 31); });
    File([](ByteWriter& w) { StringAtom(w, kJT10, 0, u"Inches"); }, [](ZUNOJTLSGData& l, ZUNOJTReader* r) { l.ReadStringPropertyData(r, 32); });
    File([](ByteWriter& w) { StringAtom(w, kJT10, 0, u"Millimeters"); }, [](ZUNOJTLSGData& l, ZUNOJTReader* r) { l.ReadStringPropertyData(r, 33); });
    File(
        [](ByteWriter& w) {
          BaseAtom(w, kJT10, 0);
          ClassVersion(w, kJT10);
          // The Brep test gives its segment this same GUID; the two must stay equal or no node
          // will match.
          w.guid(0xAABBCCDD, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10});  // segment GUID
          w.i32(2).i32(0);                                      // segment type, payload ID
        },
        [](ZUNOJTLSGData& l, ZUNOJTReader* r) { l.ReadLateLoadedPropertyData(r, 40); });
  }

  // Writes one element with `build` and lets `call` read it into the shared container. The reader
  // lives only for this call.
  template <typename Build, typename Call>
  void File(Build build, Call call) {
    ByteWriter w;
    build(w);
    auto r = MemReader(w, kJT10);
    call(lsg, r.get());
  }
  // The cast is unchecked, so pass only ids that were read as group nodes, here 1 to 3.
  ZUNOJTGroupNodeData* Node(int id) { return static_cast<ZUNOJTGroupNodeData*>(lsg.FindNodeByID(id)); }
  // Valid for the text atoms 30 to 33. Atom 40 has another type and is cast where it is used.
  ZUNOJTStringPropertyAtomData* Text(int id) { return static_cast<ZUNOJTStringPropertyAtomData*>(lsg.FindPropertyAtomByID(id)); }

  ZUNOJTLSGData lsg;
  ZUNOJTGroupNodeData* grandparent = nullptr;
  ZUNOJTGroupNodeData* parent = nullptr;
  ZUNOJTGroupNodeData* leaf = nullptr;
};
}  // namespace

TEST_F(Chain, ColourOfTheOutermostMaterialOnThePath) {
  // The 9s are a marker: a lookup that finds no material must return false and leave the caller's
  // colour alone.
  RGBA out{9, 9, 9, 9};
  EXPECT_FALSE(lsg.GetColorByNode(leaf, out));
  EXPECT_EQ(out.red, 9);
  EXPECT_FALSE(lsg.GetColorByNode(nullptr, out));
  // With one material on the path its distance does not matter. Once the parent and grandparent
  // have materials too, the grandparent's 0.3 replaces the leaf's own 0.1, because the material
  // nearest the root decides.
  leaf->AddAttributePointer(lsg.FindAttrByID(20));
  ASSERT_TRUE(lsg.GetColorByNode(leaf, out));
  EXPECT_EQ(out.red, 0.1f);
  parent->AddAttributePointer(lsg.FindAttrByID(21));
  grandparent->AddAttributePointer(lsg.FindAttrByID(22));
  grandparent->AddAttributePointer(lsg.FindAttrByID(20));  // a second material on the node: the first counts
  ASSERT_TRUE(lsg.GetColorByNode(leaf, out));
  EXPECT_EQ(out.red, 0.3f);
  EXPECT_EQ(out.green, 0.5f);
  EXPECT_EQ(out.blue, 0.25f);
  EXPECT_EQ(out.alpha, 1.0f);
  EXPECT_EQ(lsg.GetFatherNode(leaf), parent);
}

TEST_F(Chain, LayerAndNameFromTheNearestAtom) {
  // -1 stands for no layer on the whole path, and is also the answer for a null node.
  EXPECT_EQ(lsg.GetLayerByNode(leaf), -1);
  EXPECT_EQ(lsg.GetLayerByNode(nullptr), -1);
  EXPECT_TRUE(lsg.GetNameByNode(leaf).isEmpty());
  // The leaf has no layer atom, so the search climbs two levels and turns the text "12" into the
  // number 12.
  grandparent->SetLayerAtom(Text(30));
  EXPECT_EQ(lsg.GetLayerByNode(leaf), 12);
  // Both ancestors have a name now. From the leaf the parent's is met first, in contrast to
  // colours, where the outermost one counts.
  parent->SetNameAtom(Text(31));
  grandparent->SetNameAtom(Text(32));
  EXPECT_EQ(lsg.GetNameByNode(leaf), ZUNOString("bolt"));
  EXPECT_EQ(lsg.GetNameByNode(grandparent), ZUNOString("Inches"));
  EXPECT_TRUE(lsg.GetNameByNode(nullptr).isEmpty());
}

// Collects the materials of the whole path from the node upward instead of choosing one. The
// parent has none and is passed over, so the result is 20 followed by 22.
TEST_F(Chain, ShapeAttributesWalkUpward) {
  auto attrs = std::make_shared<ZUNOJTShapeAttributes>();
  EXPECT_FALSE(lsg.GetShapeAttributesByNode(leaf, attrs));
  EXPECT_FALSE(lsg.GetShapeAttributesByNode(nullptr, attrs));
  leaf->AddAttributePointer(lsg.FindAttrByID(20));
  grandparent->AddAttributePointer(lsg.FindAttrByID(22));
  // The name is attached to the material and not to a node, and it arrives uncut.
  lsg.FindAttrByID(22)->SetNameAtom(Text(31));
  ASSERT_TRUE(lsg.GetShapeAttributesByNode(leaf, attrs));
  std::vector<ZUNOJTShapeAttributes::MaterialPtr> materials;
  // 0 is the success result here, not the number of materials found.
  ASSERT_EQ(attrs->GetMaterialAttributes(materials), 0u);
  ASSERT_EQ(materials.size(), 2u);
  EXPECT_EQ(materials[0]->GetIdentifier(), 20);  // the node's own first
  EXPECT_EQ(materials[1]->GetIdentifier(), 22);
  EXPECT_EQ(materials[1]->GetMaterialName(), ZUNOString("bolt.part;1"));
}

TEST_F(Chain, UnitsFromTheFirstNodeInReadOrder) {
  lsg.SetUnits();
  EXPECT_TRUE(lsg.GetUnits().isEmpty());  // no unit atom: unchanged
  // The leaf gets its unit first, but the order of attaching has no influence. The search follows
  // the read order 1, 2, 3, finds nothing on the grandparent and stops at the parent's "Inches".
  leaf->SetUnitAtom(Text(33));
  parent->SetUnitAtom(Text(32));
  lsg.SetUnits();
  EXPECT_EQ(lsg.GetUnits(), ZUNOString("Inches"));  // the parent is read before the leaf
}

// The node is found through a late-loaded atom whose segment GUID equals that of the Brep. Without
// a match the Brep stays unchanged; with one, colour, name and layer are looked up from that node
// as in the tests above.
TEST_F(Chain, BrepTakesColourNameAndLayerOfTheMatchingNode) {
  ZUNOJTBrepData brep;
  brep.SetSegmentGUID(_GUID{0xAABBCCDD, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}});
  lsg.UpdateBrepAttr(&brep);  // no node names the segment yet
  EXPECT_TRUE(brep.GetName().isEmpty());
  EXPECT_EQ(brep.GetLayer(), ZUNOJTBrepData().GetLayer());
  lsg.UpdateBrepAttr(nullptr);

  // A null entry ahead of the real atom must be passed over without ending the search.
  leaf->AddLateLoadedPropertyAtom(nullptr);
  leaf->AddLateLoadedPropertyAtom(static_cast<ZUNOJTLateLoadedPropertyAtomData*>(lsg.FindPropertyAtomByID(40)));
  const RGBA unset = brep.GetColor();
  lsg.UpdateBrepAttr(&brep);  // no material, name or layer on the path
  // After a match the missing values are treated differently: the colour keeps its earlier value,
  // while the layer is overwritten with -1.
  EXPECT_EQ(brep.GetColor().red, unset.red);
  EXPECT_EQ(brep.GetLayer(), -1);

  parent->AddAttributePointer(lsg.FindAttrByID(21));
  parent->SetNameAtom(Text(31));
  grandparent->SetLayerAtom(Text(30));
  // The values come from different levels: red 0.2 and the shortened name from the parent, layer
  // 12 from the grandparent. A second update replaces the -1 written by the first.
  lsg.UpdateBrepAttr(&brep);
  EXPECT_EQ(brep.GetColor().red, 0.2f);
  EXPECT_EQ(brep.GetName(), ZUNOString("bolt"));
  EXPECT_EQ(brep.GetLayer(), 12);
}
