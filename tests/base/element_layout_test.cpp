// One row per element kind and JT version: the element data is built field by
// field, read by a fresh object, and the row checks the kept fields and that
// the reader stands exactly at the element's end.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "Cdp2Writer.h"
#include "SceneGraphElements.h"
#include "ZUNOJTDataPropertyAtomData.h"
#include "ZUNOJTFloatingPropertyAtomData.h"
#include "ZUNOJTIntegerPropertyAtomData.h"
#include "ZUNOJTLateLoadedPropertyAtomData.h"
#include "ZUNOJTObjectReferencePropertyAtomData.h"
#include "ZUNOJTInstanceNodeData.h"
#include "ZUNOJTLODNodeData.h"
#include "ZUNOJTLineStyleAttributeData.h"
#include "ZUNOJTPartNodeData.h"
#include "ZUNOJTPartitionNodeData.h"
#include "ZUNOJTPointSetShapeNodeData.h"
#include "ZUNOJTRangeLODNodeData.h"
#include "ZUNOJTShapeLODNodeData.h"
#include "ZUNOJTSwitchNodeData.h"
#include "ZUNOJTMaterialAttributeData.h"
#include "ZUNOJTPaletteMapAttributeData.h"
#include "ZUNOJTStringPropertyAtomData.h"
#include "ZUNOJTTextureImageAttributeData.h"
#include "ZUNOJTTransformData.h"

namespace {
constexpr int kFileObjectId = 77;  // object ID stored in JT 8 elements

// The builders are given 77 for every version, but only JT 8 objects are expected to report it;
// from JT 9 on the ID stays at -1 after the read.
int ExpectedObjectId(const JTVersion& v) { return v.major < 9 ? kFileObjectId : -1; }

// The base attribute fields written by BaseAttribute with its defaults.
void ExpectBaseAttribute(const ZUNOJTBaseAttributeData& a, const JTVersion& v, int type) {
  EXPECT_EQ(a.GetAttributeType(), type);
  EXPECT_EQ(a.GetObjectId(), ExpectedObjectId(v));
  EXPECT_EQ(a.GetStateFlags(), 0x3);
  EXPECT_EQ(a.GetFieldInhibitFlags(), 0x11u);
  // The final flags are expected only from JT 10 on. Older versions must report 0 and not a value
  // taken from neighbouring bytes.
  EXPECT_EQ(a.GetFieldFinalFlags(), v.major >= 10 ? 0x22u : 0u);
  EXPECT_EQ(a.GetNameAtom(), nullptr);
}

const _GUID kNoType{0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
// The two ID lists differ in length and share no value, so a read that swaps or merges them can't
// pass.
const std::vector<int> kAttrIds = {5, 6};
const std::vector<int> kChildIds = {7, 8, 9};

void ExpectBaseNode(const ZUNOJTBaseNodeData& n, const JTVersion& v, int type) {
  EXPECT_EQ(n.GetNodeType(), type);
  EXPECT_EQ(n.GetObjectType(), -1);
  EXPECT_EQ(n.GetObjectId(), ExpectedObjectId(v));
  EXPECT_EQ(n.GetAttributeIDs().std(), kAttrIds);
}

void ExpectGroupNode(const ZUNOJTGroupNodeData& n, const JTVersion& v, int type) {
  ExpectBaseNode(n, v, type);
  EXPECT_EQ(n.GetChildIDs().std(), kChildIds);
  EXPECT_EQ(n.GetChildCount(), 0);  // not linked yet
}

// Meta-data node data: group data and a version that is 16 bits up to JT 9.
void MetaNode(ByteWriter& w, const JTVersion& v) {
  GroupNode(w, v, kFileObjectId, kAttrIds, kChildIds);
  // JT 8 carries this version as well, so the two-byte branch serves both 8 and 9. LODNode below
  // differs: it writes no version for JT 8.
  if (v.major >= 10) w.u8(1); else w.i16(1);  // version
}

// LOD node data.
void LODNode(ByteWriter& w, const JTVersion& v) {
  GroupNode(w, v, kFileObjectId, kAttrIds, kChildIds);
  if (v.major >= 10) {
    w.u8(1);                       // version, and nothing more
    return;
  }
  // JT 8 and 9 share the 16 bytes that follow, and only JT 9 puts a two-byte version in front of
  // them, which makes 18.
  if (v.major == 9) w.u16(1);      // version
  // The count has to match the number of floats behind it, as a reader that steps over them by
  // count would otherwise lose its place.
  w.i32(2).f32(1.0f).f32(2.0f);    // reserved count and values
  w.i32(0);                        // reserved
}

// Base shape node data.
void BaseShape(ByteWriter& w, const JTVersion& v) {
  BaseNode(w, v, kFileObjectId, kAttrIds);
  ClassVersion(w, v);                                   // version
  // The reserved box holds 9 and the real one 1, so a mix-up can be seen in the bytes. It adds 24
  // bytes up to JT 9: 84 bytes follow the version there and 60 in JT 10.
  if (v.major <= 9) for (int i = 0; i < 6; ++i) w.f32(9.0f);  // reserved bounding box
  for (int i = 0; i < 6; ++i) w.f32(1.0f);              // untransformed bounding box
  w.f32(3.0f);                                          // area
  for (int i = 0; i < 7; ++i) w.i32(i);                 // count ranges, size
  w.f32(0.5f);                                          // compression level
}

// Vertex shape node data; JT 9 version 2 carries the second binding.
void VertexShape(ByteWriter& w, const JTVersion& v) {
  BaseShape(w, v);
  // JT 8 describes its bindings with three 32-bit numbers and four bytes, 16 bytes in all, and
  // ends there. From JT 9 on one 64-bit binding takes their place.
  if (v.major < 9) {
    w.i32(1).i32(0).i32(1);            // normal, texture coordinate, colour bindings
    w.u8(1).u8(2).u8(3).u8(4);         // quantization parameters
    return;
  }
  // Version 2 is passed on purpose: in JT 9 it announces the second binding at the end. A reader
  // that ignored it would stop 8 bytes short.
  ClassVersion(w, v, 2);               // version
  w.u64(0x7);                          // vertex binding
  if (v.major == 9) {
    w.u8(1).u8(2).u8(3).u8(4);         // quantization parameters
    w.u64(0x3);                        // second vertex binding (version 2)
  }
}

// Compares without a tolerance. The floats go through the stream unchanged, so even 0.1f must come
// back as the same value.
void ExpectColor(const float* c, float r, float g, float b, float a) {
  EXPECT_EQ(c[0], r);
  EXPECT_EQ(c[1], g);
  EXPECT_EQ(c[2], b);
  EXPECT_EQ(c[3], a);
}

// Pairs the writer of an element with its reader. Both functions get the same version and must
// agree on each field that depends on it. Neither checks the end position; the test does that
// after they have run.
struct ElementKind {
  const char* name;
  std::function<void(ByteWriter&, const JTVersion&)> build;
  std::function<void(ZUNOJTReader*, const JTVersion&)> readAndCheck;
};

// Each entry is tested with every version in AllSceneGraphVersions, so a new entry must handle all
// of them in both of its functions.
std::vector<ElementKind> Kinds() {
  std::vector<ElementKind> k;

  k.push_back({"StringAtom",
               [](ByteWriter& w, const JTVersion& v) {
                 BaseAtom(w, v, kFileObjectId);
                 ClassVersion(w, v);
                 // The length 5 is given explicitly because a string built from the literal alone
                 // would end at the 0 unit.
                 w.mbstring(std::u16string(u"ab\0cd", 5));  // value with a 0 unit inside
               },
               [](ZUNOJTReader* r, const JTVersion& v) {
                 ZUNOJTStringPropertyAtomData a;
                 a.ReadStringPropertyData(r);
                 EXPECT_EQ(a.GetAtomType(), 1);
                 EXPECT_EQ(a.GetObjectId(), ExpectedObjectId(v));
                 // The text value stops at the 0 unit and gives "ab", while the character record
                 // keeps all five units.
                 EXPECT_EQ(a.GetValue(), ZUNOString("ab"));
                 ASSERT_NE(a.GetCharacterRecord(), nullptr);
                 EXPECT_EQ(a.GetCharacterRecord()->count, 5);
               }});

  k.push_back({"IntegerAtom",
               [](ByteWriter& w, const JTVersion& v) {
                 BaseAtom(w, v, kFileObjectId);
                 ClassVersion(w, v);
                 // A negative value shows that the sign survives the read.
                 w.i32(-7);  // value
               },
               [](ZUNOJTReader* r, const JTVersion& v) {
                 ZUNOJTIntegerPropertyAtomData a;
                 a.ReadIntegerPropertyData(r);
                 EXPECT_EQ(a.GetAtomType(), 2);
                 EXPECT_EQ(a.GetObjectId(), ExpectedObjectId(v));
                 EXPECT_EQ(a.GetValue(), -7);
               }});

  k.push_back({"FloatingAtom",
               [](ByteWriter& w, const JTVersion& v) {
                 BaseAtom(w, v, kFileObjectId);
                 ClassVersion(w, v);
                 w.f32(1.5f);  // value
               },
               [](ZUNOJTReader* r, const JTVersion& v) {
                 ZUNOJTFloatingPropertyAtomData a;
                 a.ReadFloatPropertyData(r);
                 EXPECT_EQ(a.GetAtomType(), 3);
                 EXPECT_EQ(a.GetObjectId(), ExpectedObjectId(v));
                 EXPECT_EQ(a.GetValue(), 1.5f);
               }});

  // Version 0xFF (JT 10) and 0xFFFF (JT 9) are both stored as -1.
  k.push_back({"ObjectReferenceAtom",
               [](ByteWriter& w, const JTVersion& v) {
                 BaseAtom(w, v, kFileObjectId);
                 // All bits are set in either width to show that the version is taken as signed:
                 // one byte 0xFF and two bytes 0xFFFF both become -1, where a small number would
                 // look the same either way.
                 ClassVersion(w, v, v.major == 9 ? 0xFFFF : 0xFF);  // version
                 w.i32(42);                                          // referenced object ID
               },
               [](ZUNOJTReader* r, const JTVersion& v) {
                 ZUNOJTObjectReferencePropertyAtomData a;
                 a.ReadObjectReferencePropertyData(r);
                 EXPECT_EQ(a.GetAtomType(), 4);
                 EXPECT_EQ(a.GetObjectId(), ExpectedObjectId(v));
                 EXPECT_EQ(a.GetReferencedObjectId(), 42);
                 // For JT 8 the expected version is the one a newly constructed object reports, so
                 // the read must leave that field alone.
                 EXPECT_EQ(a.GetVersion(), v.major < 9 ? ZUNOJTObjectReferencePropertyAtomData().GetVersion() : -1);
               }});

  k.push_back({"DateAtom",
               [](ByteWriter& w, const JTVersion& v) {
                 BaseAtom(w, v, kFileObjectId);
                 ClassVersion(w, v);
                 w.i16(2021).i16(0).i16(5).i16(9).i16(3).i16(7);  // year, month, day, hour, minute, second
               },
               [](ZUNOJTReader* r, const JTVersion& v) {
                 ZUNOJTDataPropertyAtomData a;
                 a.ReadDatePropertyData(r);
                 EXPECT_EQ(a.GetAtomType(), 5);
                 EXPECT_EQ(a.GetObjectId(), ExpectedObjectId(v));
                 const ZUNOJTDate& d = a.GetDate();
                 EXPECT_EQ(d.year, 2021);
                 // The month is passed on as stored: 0 stays 0 and isn't shifted to a count that
                 // starts at 1.
                 EXPECT_EQ(d.month, 0);
                 EXPECT_EQ(d.day, 5);
                 EXPECT_EQ(d.hour, 9);
                 EXPECT_EQ(d.minute, 3);
                 EXPECT_EQ(d.second, 7);
               }});

  k.push_back({"LateLoadedAtom",
               [](ByteWriter& w, const JTVersion& v) {
                 BaseAtom(w, v, kFileObjectId);
                 ClassVersion(w, v);
                 w.guid(0x11223344, 0x5566, 0x7788, {1, 2, 3, 4, 5, 6, 7, 8});  // segment GUID
                 w.i32(4);                                                      // segment type
                 // The tail depends on the version. After the element's version come 20 bytes in
                 // JT 8, 28 in JT 9 with both extra numbers, and 24 in JT 10, which drops the
                 // reserved one again.
                 if (v.major >= 9) w.i32(99);                                   // payload object ID
                 if (v.major == 9) w.i32(12345);                                // reserved
               },
               [](ZUNOJTReader* r, const JTVersion& v) {
                 ZUNOJTLateLoadedPropertyAtomData a;
                 // Taken before the read because JT 8 stores no payload ID, and the constructed
                 // value must then still be there afterwards.
                 int32_t constructed = a.GetPayloadObjectId();
                 a.ReadLateLoadedPropertyData(r);
                 // No exact number is required for this kind. It only has to differ from 0 and
                 // from 1 to 5, which the other five atoms use.
                 EXPECT_NE(a.GetAtomType(), 0);
                 for (int t = 1; t <= 5; ++t) EXPECT_NE(a.GetAtomType(), t);
                 EXPECT_EQ(a.GetObjectId(), ExpectedObjectId(v));
                 const _GUID g = a.GetSegmentGUID();
                 EXPECT_EQ(g.Data1, 0x11223344u);
                 EXPECT_EQ(g.Data2, 0x5566);
                 EXPECT_EQ(g.Data3, 0x7788);
                 EXPECT_EQ(g.Data4[7], 8);
                 EXPECT_EQ(a.GetSegmentType(), 4);
                 EXPECT_EQ(a.GetPayloadObjectId(), v.major >= 9 ? 99 : constructed);
               }});

  k.push_back({"Material",
               [](ByteWriter& w, const JTVersion& v) {
                 BaseAttribute(w, v, kFileObjectId);
                 if (v.major == 9) w.i16(2);                     // version (2: with reflectivity)
                 if (v.major >= 10) w.u8(1);                     // version
                 // The two blend factors are packed into the flags: 3 starts at bit 6 and 5 at bit
                 // 11, so the whole word is 0x28D2. The checks expect them back as source and
                 // destination factor.
                 w.u16(0x0002 | 0x0010 | (3 << 6) | (5 << 11));  // data flags: grey ambient, blending 3/5
                 // With the grey flag set, a single float stands for the whole ambient colour. It
                 // is read back as 0.5 in red, green and blue with alpha 1.
                 w.f32(0.5f);                                    // ambient (grey)
                 w.f32(0.1f).f32(0.2f).f32(0.3f).f32(0.4f);      // diffuse
                 w.f32(0.5f).f32(0.6f).f32(0.7f).f32(0.8f);      // specular
                 w.f32(0.9f).f32(0.8f).f32(0.7f).f32(0.6f);      // emission
                 w.f32(128.0f);                                  // shininess
                 // The end of the element grows with the version: reflectivity from JT 9,
                 // bumpiness from JT 10 and the trailing number from JT 10.4. JT 8 stops after the
                 // shininess.
                 if (v.major >= 9) w.f32(0.25f);                 // reflectivity
                 if (v.major >= 10) w.f32(0.75f);                // bumpiness
                 if (AtLeast(v, 10, 4)) w.i32(-3);               // trailing value
               },
               [](ZUNOJTReader* r, const JTVersion& v) {
                 ZUNOJTMaterialAttributeData a;
                 a.ReadMaterialData(r);
                 ExpectBaseAttribute(a, v, 1);
                 const ZUNOMaterialAttribute& m = *a.GetMaterial();
                 // Supplies the expected value for fields that a version doesn't store, so the
                 // constructor's defaults needn't be repeated here.
                 const ZUNOMaterialAttribute fresh;
                 float c[4];
                 m.GetAmbientColor(c);
                 ExpectColor(c, 0.5f, 0.5f, 0.5f, 1.0f);
                 m.GetDiffuseColor(c);
                 ExpectColor(c, 0.1f, 0.2f, 0.3f, 0.4f);
                 m.GetSpecularColor(c);
                 ExpectColor(c, 0.5f, 0.6f, 0.7f, 0.8f);
                 m.GetEmissionColor(c);
                 ExpectColor(c, 0.9f, 0.8f, 0.7f, 0.6f);
                 // The stream holds 128 and the material reports 1, so this field isn't handed
                 // over as stored.
                 EXPECT_EQ(m.GetShininess(), 1.0f);
                 EXPECT_TRUE(m.GetBlending());
                 EXPECT_FALSE(m.GetOverrideVertexColor());
                 EXPECT_EQ(m.GetSourceBlendFactor(), 3);
                 EXPECT_EQ(m.GetDestinationBlendFactor(), 5);
                 EXPECT_EQ(m.GetReflectivity(), v.major >= 9 ? 0.25f : fresh.GetReflectivity());
                 EXPECT_EQ(m.GetBumpiness(), v.major >= 10 ? 0.75f : fresh.GetBumpiness());
                 EXPECT_EQ(m.GetTrailingValue(), AtLeast(v, 10, 4) ? -3 : fresh.GetTrailingValue());
               }});

  k.push_back({"LineStyle",
               [](ByteWriter& w, const JTVersion& v) {
                 BaseAttribute(w, v, kFileObjectId);
                 if (v.major == 9) w.i16(1);        // version
                 if (v.major >= 10) w.u8(1);        // version
                 w.u8(0x5);                         // data flags
                 w.f32(2.5f);                       // line width
                 // The read has to consume this number although no getter shows it; otherwise the
                 // position would end 4 bytes before the element's end.
                 if (AtLeast(v, 10, 4)) w.i32(0);   // trailing value
               },
               [](ZUNOJTReader* r, const JTVersion& v) {
                 ZUNOJTLineStyleAttributeData a;
                 a.ReadLineStyleData(r);
                 ExpectBaseAttribute(a, v, 0);
                 EXPECT_EQ(a.GetDataFlags(), 0x5);
                 EXPECT_EQ(a.GetLineWidth(), 2.5f);
               }});

  // One bit-length packet of indices; the trailing I32 of JT 10.4 and later
  // is left to the dispatch, which moves to the element's end.
  k.push_back({"PaletteMap",
               [](ByteWriter& w, const JTVersion& v) {
                 BaseAttribute(w, v, kFileObjectId);
                 w.u8(1);  // version, one byte in every JT version
                 cdp2w::Options o;
                 // The packet is written in one of two forms, and the JT 8 rows use the JT 9 form.
                 o.major = v.major >= 10 ? 10 : 9;
                 // The repeated 1 and the unsorted order show that the indices come back as a
                 // plain sequence, neither sorted nor with duplicates removed.
                 cdp2w::putBitLengthPacket(w, {3, 1, 4, 1, 5}, o);  // palette indices
               },
               [](ZUNOJTReader* r, const JTVersion& v) {
                 ZUNOJTPaletteMapAttributeData a;
                 a.ReadPaletteMapData(r);
                 ExpectBaseAttribute(a, v, 4);
                 EXPECT_EQ(a.GetPaletteIndices().std(), (std::vector<int>{3, 1, 4, 1, 5}));
               }});

  // The diagonal as F64 (8 bytes per stored cell remain); cell 15 stored as 9 ends as 1.
  k.push_back({"Transform",
               [](ByteWriter& w, const JTVersion& v) {
                 BaseAttribute(w, v, kFileObjectId);
                 ClassVersion(w, v);                          // version
                 // Bits 0, 5, 10 and 15 are set, which is the diagonal of a 4 by 4 matrix. One
                 // value follows for each set bit, so mask and list must be changed together.
                 w.u16(0x8421);                               // stored-values mask: cells 0, 5, 10, 15
                 w.f64(2.0).f64(3.0).f64(4.0).f64(9.0);       // stored cells
                 if (AtLeast(v, 10, 4)) w.i32(0);             // trailing value
               },
               [](ZUNOJTReader* r, const JTVersion& v) {
                 ZUNOJTTransformData a;
                 // The element's length is passed in because the width of a cell follows from the
                 // bytes that remain: 32 bytes for four cells mean 8 bytes each. The buffer holds
                 // this one element, so the reader's length is the right figure.
                 a.ReadTransformData(r, static_cast<int>(r->GetLength()));
                 ExpectBaseAttribute(a, v, 3);
                 // The twelve cells without a mask bit must be 0, so the stored values land on the
                 // diagonal and nowhere else.
                 const double expected[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1};
                 for (int i = 0; i < 16; ++i) EXPECT_EQ(a.GetMatrix()[i], expected[i]) << "cell " << i;
               }});

  // JT 8 has no version and no inline-image flag; JT 9 version 1 has a U32
  // flag, JT 10 a byte. One image of one 3-byte level where there is a flag.
  k.push_back({"TextureImage",
               [](ByteWriter& w, const JTVersion& v) {
                 BaseAttribute(w, v, kFileObjectId);
                 if (v.major == 9) w.i16(1);               // version
                 if (v.major >= 10) w.u8(1);               // version
                 TextureEnvironment(w, v);
                 if (v.major == 9) w.u32(1);               // inline-image flag
                 if (v.major >= 10) w.u8(1);               // inline-image flag
                 // JT 8 has no inline-image flag, and its rows store a count of 0 with no image
                 // behind it. The checks below expect no inline storage there.
                 w.i32(v.major >= 9 ? 1 : 0);              // image count
                 if (v.major >= 9) InlineImage(w, 0x1908, {{1, 2, 3}});
                 // The trailing number starts at JT 10.5 here, not at 10.4 as in the material,
                 // line style and transform elements.
                 if (AtLeast(v, 10, 5)) w.i32(0);          // trailing value
               },
               [](ZUNOJTReader* r, const JTVersion& v) {
                 ZUNOJTTextureImageAttributeData a;
                 a.ReadTextureImageAttributeData(r);
                 ExpectBaseAttribute(a, v, 2);
                 const ZUNOJTTextureAttribute& t = *a.GetTextureAttribute();
                 // The numbers expected from here down to the coordinate modes are written by
                 // TextureEnvironment and not by this row, so a change in that helper must be
                 // repeated here.
                 EXPECT_EQ(t.GetTextureType(), 1);
                 EXPECT_EQ(t.GetMipmapMinificationFilter(), 12);
                 EXPECT_EQ(t.GetSDimenWrapMode(), 13);
                 EXPECT_EQ(t.GetTDimenWrapMode(), 14);
                 EXPECT_EQ(t.GetBlendType(), 16);
                 EXPECT_EQ(t.GetBorderColor().red, 0.5f);
                 EXPECT_EQ(t.GetBorderColor().alpha, 0.8f);
                 ASSERT_NE(t.GetTextureTransformation(), nullptr);
                 EXPECT_EQ(t.GetTextureTransformation()->m[15], 15.0f);
                 ASSERT_NE(t.GetReferencePlane(3), nullptr);
                 EXPECT_EQ(t.GetReferencePlane(3)->d, 3.0f);
                 // Preset to zeros, so the 1 and the 4 checked below can only come from the call.
                 int modes[4] = {0, 0, 0, 0};
                 t.GetTextCoordGenMode(modes, 4);
                 EXPECT_EQ(modes[0], 1);
                 EXPECT_EQ(modes[3], 4);
                 EXPECT_EQ(t.GetInlineImageStorage(), v.major >= 9);
                 // An ASSERT that fails here leaves this function at once, so index 0 below is
                 // used only when the image exists. The test itself still goes on to check the end
                 // position.
                 ASSERT_EQ(t.GetNumberOfInlineImages(), v.major >= 9 ? 1 : 0);
                 if (v.major >= 9) {
                   EXPECT_EQ(t.GetPixelFormat(0), 0x1908u);
                   // The width isn't visible in this row; it is set inside the InlineImage helper.
                   EXPECT_EQ(t.GetWidth(0), 8);
                   ASSERT_EQ(t.GetMipMaps(0).size(), 1u);
                   EXPECT_EQ(*t.GetMipMaps(0)[0], (std::vector<uint8_t>{1, 2, 3}));
                 }
               }});

  k.push_back({"GroupNode",
               [](ByteWriter& w, const JTVersion& v) { GroupNode(w, v, kFileObjectId, kAttrIds, kChildIds); },
               [](ZUNOJTReader* r, const JTVersion& v) {
                 ZUNOJTGroupNodeData n;
                 n.ReadGroupNodeData(r, kNoType);
                 ExpectGroupNode(n, v, 2);
               }});

  k.push_back({"InstanceNode",
               [](ByteWriter& w, const JTVersion& v) {
                 BaseNode(w, v, kFileObjectId, kAttrIds);
                 ClassVersion(w, v);  // version
                 w.i32(42);           // child object ID
               },
               [](ZUNOJTReader* r, const JTVersion& v) {
                 ZUNOJTInstanceNodeData n;
                 n.ReadInstanceNodeData(r, kNoType);
                 ExpectBaseNode(n, v, 3);
                 EXPECT_EQ(n.GetChildID(), 42);
                 // Only the ID is known after the read. The pointer stays null, because reading
                 // one element doesn't look up others.
                 EXPECT_EQ(n.GetChild(), nullptr);
               }});

  k.push_back({"MetaNode", MetaNode, [](ZUNOJTReader* r, const JTVersion& v) {
                 ZUNOJTMetaNodeData n;
                 n.ReadMetaNodeData(r, kNoType);
                 ExpectGroupNode(n, v, 5);
               }});

  k.push_back({"PartNode",
               [](ByteWriter& w, const JTVersion& v) {
                 // A part is a complete meta-data node with its own version and a reserved number
                 // behind it: 5 more bytes in JT 10 and 6 in JT 8 and 9.
                 MetaNode(w, v);
                 if (v.major >= 10) w.u8(1); else w.i16(1);  // version
                 w.i32(0);                                   // reserved
               },
               [](ZUNOJTReader* r, const JTVersion& v) {
                 ZUNOJTPartNodeData n;
                 n.ReadPartNodeData(r, kNoType);
                 ExpectGroupNode(n, v, 4);
               }});

  // Flags bit 0 adds the untransformed box up to JT 9 only.
  k.push_back({"PartitionNode",
               [](ByteWriter& w, const JTVersion& v) {
                 GroupNode(w, v, kFileObjectId, kAttrIds, kChildIds);
                 // JT 8 and 9 have no version at this place; the flags follow the group data
                 // directly.
                 if (v.major >= 10) w.u8(1);                       // version
                 // The bit is set in all versions, although the box is written only up to JT 9.
                 // The JT 10 rows thereby check that the read doesn't look for 24 bytes that
                 // aren't there.
                 w.i32(1);                                         // partition flags
                 w.mbstring(u"sub/part1.jt;1");                    // file name
                 for (int i = 0; i < 6; ++i) w.f32(1.0f);          // transformed bounding box
                 w.f32(2.0f);                                      // area
                 for (int i = 0; i < 6; ++i) w.i32(i);             // count ranges
                 if (v.major <= 9) for (int i = 0; i < 6; ++i) w.f32(3.0f);  // untransformed bounding box
               },
               [](ZUNOJTReader* r, const JTVersion& v) {
                 ZUNOJTPartitionNodeData n;
                 n.ReadPartitionNodeData(r, kNoType);
                 ExpectGroupNode(n, v, 1);
                 ZUNOString name;
                 n.GetFileName(name);
                 // The reported name loses both ".jt" and ";1" but keeps the folder. The record
                 // checked below still holds all 14 units of the stored text.
                 EXPECT_EQ(name, ZUNOString("sub/part1"));
                 ASSERT_NE(n.GetFileNameRecord(), nullptr);
                 EXPECT_EQ(n.GetFileNameRecord()->count, 14);
               }});

  k.push_back({"LODNode", LODNode, [](ZUNOJTReader* r, const JTVersion& v) {
                 ZUNOJTLODNodeData n;
                 n.ReadLODNodeData(r, kNoType);
                 ExpectGroupNode(n, v, 6);
               }});

  k.push_back({"RangeLODNode",
               [](ByteWriter& w, const JTVersion& v) {
                 LODNode(w, v);
                 ClassVersion(w, v);                           // version
                 // The leading 3 is the number of limits that follow, so it must change along with
                 // the list.
                 w.i32(3).f32(1.0f).f32(2.0f).f32(3.0f);       // range limits
                 w.f32(0.0f).f32(0.0f).f32(0.0f);              // centre
               },
               [](ZUNOJTReader* r, const JTVersion& v) {
                 ZUNOJTRangeLODNodeData n;
                 n.ReadRangLODNodeData(r, kNoType);
                 ExpectGroupNode(n, v, 7);
                 // Both start at -1, so the expected 0 shows that the getters write to them. The
                 // count is 0 even though three limits and three child IDs were read.
                 int selected = -1, count = -1;
                 n.GetCurrentSelectedLOD(selected);
                 n.GetLODCount(count);
                 EXPECT_EQ(selected, 0);
                 EXPECT_EQ(count, 0);
               }});

  k.push_back({"SwitchNode",
               [](ByteWriter& w, const JTVersion& v) {
                 GroupNode(w, v, kFileObjectId, kAttrIds, kChildIds);
                 // Written directly and not with ClassVersion, because this field doesn't shrink
                 // to one byte in JT 10.
                 w.i16(1);  // version, 16 bits in every JT version
                 w.i32(2);  // selected child
               },
               [](ZUNOJTReader* r, const JTVersion& v) {
                 ZUNOJTSwitchNodeData n;
                 n.ReadSwitchNodeData(r, kNoType);
                 ExpectGroupNode(n, v, 8);
                 EXPECT_EQ(n.GetSelectedChild(), 2);
               }});

  k.push_back({"VertexShapeNode", VertexShape, [](ZUNOJTReader* r, const JTVersion& v) {
                 ZUNOJTVertexShapeNodeData n;
                 n.ReadVertexShapeNodeData(r, kNoType);
                 ExpectBaseNode(n, v, 10);
               }});

  // Uses the same bytes as the vertex shape row but reads them through another class and function.
  // Only the node type differs, 11 against 10, so this kind adds no fields of its own.
  k.push_back({"TriStripSetNode", VertexShape, [](ZUNOJTReader* r, const JTVersion& v) {
                 ZUNOJTShapeLODNodeData n;
                 n.ReadTripSetNodeData(r, kNoType);
                 ExpectBaseNode(n, v, 11);
               }});

  k.push_back({"PointSetNode",
               [](ByteWriter& w, const JTVersion& v) {
                 // Builds on the base shape and not on the vertex shape, so there are no bindings,
                 // and the area factor comes straight after the compression level.
                 BaseShape(w, v);
                 w.f32(0.25f);  // area factor
               },
               [](ZUNOJTReader* r, const JTVersion& v) {
                 ZUNOJTPointSetShapeNodeData n;
                 n.ReadPointSetShapeNodeData(r, kNoType);
                 ExpectBaseNode(n, v, 12);
                 EXPECT_EQ(n.GetAreaFactor(), 0.25f);
               }});

  return k;
}

// Holds its kind by value. Kinds() returns a temporary list, and the rows have to stay valid after
// that list is gone.
struct Row {
  ElementKind kind;
  JTVersion version;
};

// gtest finds this function by the type of its argument and uses it to print the parameter;
// without it a failure would show the row as raw bytes.
void PrintTo(const Row& row, std::ostream* os) { *os << row.kind.name << " " << row.version.name; }

// Combines every kind with every version, so the 22 kinds give 22 rows for each version in the
// list.
std::vector<Row> Rows() {
  std::vector<Row> rows;
  for (const ElementKind& k : Kinds())
    for (const JTVersion& v : AllSceneGraphVersions()) rows.push_back({k, v});
  return rows;
}

class ElementLayout : public ::testing::TestWithParam<Row> {};

TEST_P(ElementLayout, KeepsFieldsAndEndsAtElementEnd) {
  const Row& row = GetParam();
  ByteWriter w;
  // The buffer contains just this one element, so its size is also the position at which the read
  // must end.
  row.kind.build(w, row.version);
  auto r = MemReader(w, row.version);
  row.kind.readAndCheck(r.get(), row.version);
  // Catches a read that gets all checked fields right but skips too little or too much at the end,
  // which in a real file would shift whatever follows.
  EXPECT_EQ(r->Tell(), w.size());
  EXPECT_FALSE(r->HasOverrun());
}

INSTANTIATE_TEST_SUITE_P(AllKinds, ElementLayout, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row>& info) {
                           // gtest needs names that are unique and made of letters, digits and
                           // underscores, so kind and version names are limited to these
                           // characters, and no two kinds may share a name.
                           return std::string(info.param.kind.name) + "_" + info.param.version.name;
                         });
}  // namespace
