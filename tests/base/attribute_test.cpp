/*
 * Builds attribute records byte by byte, lets the attribute classes read them from memory and
 * checks the decoded values. One JTVersion goes to both the record writer and the reader, since
 * the layout depends on it and the two must agree. Most tests then compare the reader's position
 * with the record size, which shows that no field was skipped or read twice. Tables of cases vary
 * flags, masks and versions, and the last test looks at a texture attribute that has read nothing.
 */
#include <gtest/gtest.h>

#include <cfloat>

#include "SceneGraphElements.h"
#include "ZUNOJTMaterialAttributeData.h"
#include "ZUNOJTTextureImageAttributeData.h"
#include "ZUNOJTTransformData.h"

namespace {
const JTVersion kJT10{10, 0, "JT10"};
const JTVersion kJT9{9, 5, "JT9"};

// A JT 10.0 material with the given data flags; colours as single values
// where the flags say so.
void Material(ByteWriter& w, uint16_t flags) {
  BaseAttribute(w, kJT10, 0);
  w.u8(1);                                             // version
  w.u16(flags);                                        // data flags
  // A grey flag shortens the record by 12 bytes, one float instead of four, so a reader that
  // misses the flag is out of step for all fields after it.
  if (flags & 0x0002) w.f32(0.5f); else w.f32(0.5f).f32(0.5f).f32(0.5f).f32(0.5f);  // ambient
  w.f32(0.1f).f32(0.2f).f32(0.3f).f32(1.0f);           // diffuse, always four values
  // Specular depends on 0x0008 and emission on 0x0004, so the flag bits do not follow the order of
  // the fields.
  if (flags & 0x0008) w.f32(0.7f); else w.f32(0.7f).f32(0.7f).f32(0.7f).f32(0.7f);  // specular
  if (flags & 0x0004) w.f32(0.9f); else w.f32(0.9f).f32(0.9f).f32(0.9f).f32(0.9f);  // emission
  w.f32(64.0f);                                        // shininess
  w.f32(0.0f);                                         // reflectivity
  w.f32(0.0f);                                         // bumpiness
}
}  // namespace

// Bit 0x0010 turns blending on and 0x0020 overrides the vertex colour. The source factor sits in
// the five bits from bit 6, the destination factor in the five from bit 11: 3 and 5 with blending
// give 0x0010 + 0x00C0 + 0x2800 = 0x28D0. Source 10 and destination 7 are kept, while 11 and 8
// become 0.
TEST(MaterialAttribute, FlagsSelectGreyColoursAndBlending) {
  struct Case {
    const char* name;
    uint16_t flags;
    bool blending, override;
    int source, destination;
    float ambient3, specular3, emission3;  // alpha of the colour: 1 for a grey value
  } cases[] = {
      {"none", 0x0000, false, false, -9, -9, 0.5f, 0.7f, 0.9f},
      {"grey ambient", 0x0002, false, false, -9, -9, 1.0f, 0.7f, 0.9f},
      {"grey specular", 0x0008, false, false, -9, -9, 0.5f, 1.0f, 0.9f},
      {"grey emission", 0x0004, false, false, -9, -9, 0.5f, 0.7f, 1.0f},
      {"override colour", 0x0020, false, true, -9, -9, 0.5f, 0.7f, 0.9f},
      {"blend 3/5", 0x0010 | (3 << 6) | (5 << 11), true, false, 3, 5, 0.5f, 0.7f, 0.9f},
      {"blend 10/7", 0x0010 | (10 << 6) | (7 << 11), true, false, 10, 7, 0.5f, 0.7f, 0.9f},
      {"source 11 dropped", 0x0010 | (11 << 6) | (1 << 11), true, false, 0, 1, 0.5f, 0.7f, 0.9f},
      {"source 31 dropped", 0x0010 | (31 << 6) | (2 << 11), true, false, 0, 2, 0.5f, 0.7f, 0.9f},
      {"destination 8 dropped", 0x0010 | (1 << 6) | (8 << 11), true, false, 1, 0, 0.5f, 0.7f, 0.9f},
      {"destination 31 dropped", 0x0010 | (4 << 6) | (31 << 11), true, false, 4, 0, 0.5f, 0.7f, 0.9f},
      // Without the blending bit the factors keep what the record held (-9 here).
      {"factors without blending", (3 << 6) | (5 << 11), false, false, -9, -9, 0.5f, 0.7f, 0.9f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ByteWriter w;
    Material(w, c.flags);
    auto r = MemReader(w, kJT10);
    ZUNOJTMaterialAttributeData a;
    // No case stores -9, so finding it afterwards proves that the reader left the factor alone,
    // while 0 means a stored factor was dropped.
    a.GetMaterial()->SetSourceBlendFactor(-9);
    a.GetMaterial()->SetDestinationBlendFactor(-9);
    a.ReadMaterialData(r.get());
    EXPECT_EQ(r->Tell(), w.size());
    const ZUNOMaterialAttribute& m = *a.GetMaterial();
    EXPECT_EQ(m.GetBlending(), c.blending);
    EXPECT_EQ(m.GetOverrideVertexColor(), c.override);
    EXPECT_EQ(m.GetSourceBlendFactor(), c.source);
    EXPECT_EQ(m.GetDestinationBlendFactor(), c.destination);
    EXPECT_EQ(m.GetShininess(), 0.5f);  // 64 / 128
    float col[4];
    m.GetAmbientColor(col);
    EXPECT_EQ(col[0], 0.5f);
    // The first component is 0.5 in both forms, so the alpha is what tells them apart: 1 for a
    // single grey value, the stored 0.5 for four values.
    EXPECT_EQ(col[3], c.ambient3);
    m.GetDiffuseColor(col);
    EXPECT_EQ(col[1], 0.2f);
    EXPECT_EQ(col[3], 1.0f);
    m.GetSpecularColor(col);
    EXPECT_EQ(col[2], 0.7f);
    EXPECT_EQ(col[3], c.specular3);
    m.GetEmissionColor(col);
    EXPECT_EQ(col[0], 0.9f);
    EXPECT_EQ(col[3], c.emission3);
  }
}

// A version 1 record ends after the shininess. Reading a reflectivity there would run past the
// end, which the overrun check would show.
TEST(MaterialAttribute, Jt9ReflectivityOnlyInVersion2) {
  for (int version : {1, 2}) {
    SCOPED_TRACE(version);
    ByteWriter w;
    BaseAttribute(w, kJT9, 0);
    w.i16(static_cast<int16_t>(version));   // version
    w.u16(0);                               // data flags
    // The data flags are 0, so no colour is shortened to a grey value and all four take four
    // floats.
    for (int i = 0; i < 16; ++i) w.f32(0.25f);  // four colours
    w.f32(0.0f);                            // shininess
    if (version == 2) w.f32(0.125f);        // reflectivity
    auto r = MemReader(w, kJT9);
    ZUNOJTMaterialAttributeData a;
    a.ReadMaterialData(r.get());
    EXPECT_EQ(r->Tell(), w.size());
    EXPECT_FALSE(r->HasOverrun());
    // Version 1 must leave the reflectivity as a newly made attribute has it, so the expected
    // value is taken from one instead of being written out here.
    EXPECT_EQ(a.GetMaterial()->GetReflectivity(), version == 2 ? 0.125f : ZUNOMaterialAttribute().GetReflectivity());
  }
}

// The record does not say whether its cells are F32 or F64; the reader has to work it out from the
// number of set mask bits and the bytes left. Four cells take 16 or 32 bytes.
TEST(TransformAttribute, CellWidthFollowsBytesLeft) {
  struct Case {
    const char* name;
    JTVersion v;
    uint16_t mask;
    bool f64;
    std::vector<double> values;
    double cell0, cell5, cell12;
  } cases[] = {
      {"diagonal F64", kJT10, 0x8421, true, {2, 3, 4, 5}, 2, 3, 0},
      {"diagonal F32", kJT10, 0x8421, false, {2, 3, 4, 5}, 2, 3, 0},
      {"F32 in 10.4", {10, 4, "JT10_4"}, 0x8421, false, {2, 3, 4, 5}, 2, 3, 0},
      {"F64 in 10.4", {10, 4, "JT10_4"}, 0x8421, true, {2, 3, 4, 5}, 2, 3, 0},
      {"translation F64", kJT9, 0x000E, true, {7, 8, 9}, 1, 1, 7},
      {"mask 0", kJT10, 0x0000, false, {}, 1, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ByteWriter w;
    BaseAttribute(w, c.v, 0);
    ClassVersion(w, c.v);                 // version
    // The highest bit stands for cell 0 and the lowest for cell 15. 0x8421 sets bits 15, 10, 5 and
    // 0, the diagonal cells 0, 5, 10 and 15; 0x000E sets bits 3 to 1, so 7, 8, 9 go to cells 12,
    // 13, 14. Cells without a bit keep their identity value, or 0 off the diagonal.
    w.u16(c.mask);                        // stored-values mask
    for (double d : c.values) {           // stored cells
      if (c.f64) w.f64(d); else w.f32(static_cast<float>(d));
    }
    // From 10.4 on these four bytes follow the cells and must not be counted as cell data: after
    // the mask, four F32 cells leave 20 bytes and four F64 cells 36.
    if (AtLeast(c.v, 10, 4)) w.i32(0);    // trailing value
    auto r = MemReader(w, c.v);
    ZUNOJTTransformData t;
    // The length given is that of the whole record, counted from its start and not from the first
    // cell.
    t.ReadTransformData(r.get(), static_cast<int>(w.size()));
    EXPECT_EQ(r->Tell(), w.size());
    EXPECT_FALSE(r->HasOverrun());
    const double* m = t.GetMatrix();
    EXPECT_EQ(m[0], c.cell0);
    EXPECT_EQ(m[5], c.cell5);
    EXPECT_EQ(m[12], c.cell12);
    EXPECT_EQ(m[15], 1.0);  // even when 5 was stored there
  }
}

// The four levels have different sizes, 4, 1, 2 and 3 bytes, so a level that ends at the wrong
// byte shows up in its own contents or in the next one.
TEST(TextureImage, TwoInlineImagesWithTwoLevelsEach) {
  ByteWriter w;
  BaseAttribute(w, kJT10, 0);
  w.u8(1);                 // version
  TextureEnvironment(w, kJT10);
  w.u8(1);                 // inline-image flag
  w.i32(2);                // image count
  InlineImage(w, 0x1907, {{1, 2, 3, 4}, {5}});
  InlineImage(w, 0x1908, {{6, 7}, {8, 9, 10}});
  auto r = MemReader(w, kJT10);
  ZUNOJTTextureImageAttributeData a;
  a.ReadTextureImageAttributeData(r.get());
  EXPECT_EQ(r->Tell(), w.size());
  const ZUNOJTTextureAttribute& t = *a.GetTextureAttribute();
  ASSERT_EQ(t.GetNumberOfInlineImages(), 2);
  EXPECT_EQ(t.GetImageCount(), 2);
  EXPECT_EQ(t.GetPixelFormat(0), 0x1907u);
  EXPECT_EQ(t.GetPixelFormat(1), 0x1908u);
  // The remaining fields are checked on the second image, which comes out right only if the first
  // was read to its exact end.
  EXPECT_EQ(t.GetPixelDataType(1), 0x1401u);
  EXPECT_EQ(t.GetDimensionality(1), 2);
  EXPECT_EQ(t.GetRowAlignment(1), 4);
  EXPECT_EQ(t.GetHeight(1), 4);
  EXPECT_EQ(t.GetDepth(1), 1);
  EXPECT_EQ(t.GetNumberOfBorderTexels(1), 0);
  auto m0 = t.GetMipMaps(0);
  auto m1 = t.GetMipMaps(1);
  ASSERT_EQ(m0.size(), 2u);
  ASSERT_EQ(m1.size(), 2u);
  EXPECT_EQ(*m0[0], (std::vector<uint8_t>{1, 2, 3, 4}));
  EXPECT_EQ(*m0[1], (std::vector<uint8_t>{5}));
  EXPECT_EQ(*m1[0], (std::vector<uint8_t>{6, 7}));
  EXPECT_EQ(*m1[1], (std::vector<uint8_t>{8, 9, 10}));
  // The copies share the level bytes.
  EXPECT_EQ(t.GetMipMaps(1)[1].get(), m1[1].get());
  // Indexes outside the images give the empty answers.
  EXPECT_EQ(t.GetPixelFormat(2), 0u);
  EXPECT_EQ(t.GetWidth(-1), 0);
  EXPECT_TRUE(t.GetMipMaps(2).empty());
}

// The stored count and the number of images held are separate values: the count of 2 is kept
// although no image follows it.
TEST(TextureImage, Jt9Version2ReadsNoFlagAndNoImages) {
  ByteWriter w;
  BaseAttribute(w, kJT9, 0);
  w.i16(2);                // version: no inline-image flag
  TextureEnvironment(w, kJT9);
  w.i32(2);                // image count, stored but not followed
  auto r = MemReader(w, kJT9);
  ZUNOJTTextureImageAttributeData a;
  a.ReadTextureImageAttributeData(r.get());
  EXPECT_EQ(r->Tell(), w.size());
  const ZUNOJTTextureAttribute& t = *a.GetTextureAttribute();
  EXPECT_FALSE(t.GetInlineImageStorage());
  EXPECT_EQ(t.GetImageCount(), 2);
  EXPECT_EQ(t.GetNumberOfInlineImages(), 0);
}

// The count is taken as a signed 16-bit number: 0x8000 is -32768 and 0xFFFF is -1. Read as
// unsigned they would ask for 32768 and 65535 levels that the record does not hold. The read still
// succeeds and takes in the total size behind the count.
TEST(TextureImage, MipmapCountZeroOrNegativeGivesNoLevels) {
  for (uint16_t count : {uint16_t{0}, uint16_t{0x8000}, uint16_t{0xFFFF}}) {
    SCOPED_TRACE(count);
    ByteWriter w;
    w.u32(1).u32(2);                              // pixel format, data type
    w.u16(2).u16(1).u16(1).u16(1).u16(1).u16(1);  // format block
    w.u32(0);                                     // shared-image flag
    w.u16(count);                                 // mipmap count
    w.i32(0);                                     // total image size
    auto r = MemReader(w, kJT10);
    ZUNOJTInlineImageTextureData im;
    EXPECT_TRUE(im.ReadInlineImage(r.get()));
    EXPECT_TRUE(im.GetMipMaps().empty());
    EXPECT_EQ(r->Tell(), w.size());
  }
}

TEST(TextureImage, BeforeAnyRead) {
  ZUNOJTTextureAttribute t;
  RGBA b = t.GetBorderColor();
  EXPECT_EQ(b.red, FLT_MAX);
  EXPECT_EQ(b.green, FLT_MAX);
  EXPECT_EQ(b.blue, FLT_MAX);
  EXPECT_EQ(b.alpha, FLT_MAX);
  EXPECT_EQ(t.GetTextureTransformation(), nullptr);
  EXPECT_FALSE(t.GetInlineImageStorage());
  int modes[5] = {9, 9, 9, 9, 9};
  t.GetTextCoordGenMode(modes, 5);  // more than four: nothing copied
  EXPECT_EQ(modes[0], 9);
  // A request within the limit writes just the entries asked for, so the third keeps its 9.
  t.GetTextCoordGenMode(modes, 2);
  EXPECT_EQ(modes[0], 0);
  EXPECT_EQ(modes[2], 9);
  t.SetTextureName(ZUNOString("wood"));
  EXPECT_EQ(t.GetTextureName(), ZUNOString("wood"));
}
