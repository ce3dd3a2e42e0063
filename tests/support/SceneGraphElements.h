// Test-side writer of scene-graph element data (what follows the element
// header), by JT version: the field writers of each class level in file
// order, and in namespace sg the data of every scene-graph element the
// dispatch reads, one builder per element kind. ElementStream puts the
// header in front; JT 8 elements carry their object ID at the start of their
// data. Values are chosen by the caller or fixed and named per field.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ByteWriter.h"
#include "TestReaders.h"
#include "ZUNOJTReaderMemory.h"
#include "ZUNOJTTypes.h"

struct JTVersion {
  int major;
  int minor;
  const char* name;
};

inline const std::vector<JTVersion>& AllSceneGraphVersions() {
  static const std::vector<JTVersion> v = {{8, 1, "JT8"}, {9, 5, "JT9"}, {10, 3, "JT10_3"},
                                           {10, 4, "JT10_4"}, {10, 5, "JT10_5"}};
  return v;
}

inline bool AtLeast(const JTVersion& v, int major, int minor) {
  return v.major > major || (v.major == major && v.minor >= minor);
}

// Per-class version field: none before JT 9, U16 in JT 9, U8 from JT 10.
inline void ClassVersion(ByteWriter& w, const JTVersion& v, int value = 1) {
  if (v.major == 9) w.u16(static_cast<uint16_t>(value));
  else if (v.major >= 10) w.u8(static_cast<uint8_t>(value));
}

inline std::unique_ptr<ZUNOJTReaderMemory> MemReader(const ByteWriter& w, const JTVersion& v) {
  return MemReader(w, v.major, v.minor);
}

// Base property atom data.
inline void BaseAtom(ByteWriter& w, const JTVersion& v, int objectId) {
  if (v.major < 9) w.i32(objectId);  // object ID
  ClassVersion(w, v);                // version
  w.u32(0x1);                        // state flags
}

// Base attribute data.
inline void BaseAttribute(ByteWriter& w, const JTVersion& v, int objectId, uint8_t stateFlags = 0x3,
                          uint32_t inhibit = 0x11, uint32_t finalFlags = 0x22) {
  if (v.major < 9) w.i32(objectId);    // object ID
  if (v.major == 9) w.i16(1);          // version
  if (v.major >= 10) w.u8(1);          // version
  w.u8(stateFlags);                    // state flags
  w.u32(inhibit);                      // field inhibit flags
  if (v.major >= 10) w.u32(finalFlags);  // field final flags
}

// Base node data.
inline void BaseNode(ByteWriter& w, const JTVersion& v, int objectId, const std::vector<int>& attrIds) {
  if (v.major < 9) w.i32(objectId);  // object ID
  ClassVersion(w, v);                // version
  w.u32(0);                          // node flags
  w.i32(static_cast<int32_t>(attrIds.size()));  // attribute count
  for (int id : attrIds) w.i32(id);             // attribute object IDs
}

// Group node data.
inline void GroupNode(ByteWriter& w, const JTVersion& v, int objectId, const std::vector<int>& attrIds,
                      const std::vector<int>& childIds) {
  BaseNode(w, v, objectId, attrIds);
  ClassVersion(w, v);                                 // version
  w.i32(static_cast<int32_t>(childIds.size()));       // child count
  for (int id : childIds) w.i32(id);                  // child object IDs
}

// Texture attribute fields from the texture type up to, not including, the
// inline-image flag. Values: type 1, environment modes 10..17, blend colour
// 0.1..0.4, border colour 0.5..0.8, matrix cells 0..15, generation modes
// 1..4, plane i = (i, i, i, i), then -5, (JT 10) 6, 7.
inline void TextureEnvironment(ByteWriter& w, const JTVersion& v) {
  w.i32(1);                                         // texture type
  for (int i = 0; i < 8; ++i) w.i32(10 + i);        // border, mag, min, S, T, R, blend type, compression
  w.f32(0.1f).f32(0.2f).f32(0.3f).f32(0.4f);        // blend colour
  w.f32(0.5f).f32(0.6f).f32(0.7f).f32(0.8f);        // border colour
  for (int i = 0; i < 16; ++i) w.f32(static_cast<float>(i));  // texture transform
  for (int i = 1; i <= 4; ++i) w.i32(i);            // coordinate generation modes
  for (int i = 0; i < 4; ++i)                       // reference planes
    for (int j = 0; j < 4; ++j) w.f32(static_cast<float>(i));
  w.i32(-5);                                        // kept value
  if (v.major >= 10) w.i32(6);                      // kept value (JT 10)
  w.u32(7);                                         // kept value
}

// One inline image: format block, total size, levels.
inline void InlineImage(ByteWriter& w, uint32_t pixelFormat, const std::vector<std::vector<uint8_t>>& levels) {
  w.u32(pixelFormat);                                // pixel format
  w.u32(0x1401);                                     // pixel data type
  w.u16(2).u16(4).u16(8).u16(4).u16(1).u16(0);       // dimensionality, row alignment, width, height, depth, border texels
  w.u32(1);                                          // shared-image flag
  w.u16(static_cast<uint16_t>(levels.size()));       // mipmap count
  int total = 0;
  for (const auto& l : levels) total += static_cast<int>(l.size());
  w.i32(total);                                      // total image size
  for (const auto& l : levels) {
    w.i32(static_cast<int32_t>(l.size()));           // level byte count
    w.raw(l);                                        // level bytes
  }
}

namespace sg {

using Ids = std::vector<int>;

inline std::vector<uint8_t> Group(const JTVersion& v, int id, const Ids& attrs, const Ids& children) {
  ByteWriter w;
  GroupNode(w, v, id, attrs, children);
  return w.bytes();
}

inline std::vector<uint8_t> Partition(const JTVersion& v, int id, const Ids& attrs, const Ids& children,
                                      const std::u16string& file = u"") {
  ByteWriter w;
  GroupNode(w, v, id, attrs, children);
  if (v.major >= 10) w.u8(1);                                   // version
  w.i32(0);                                                     // partition flags
  w.mbstring(file);                                             // file name
  for (int i = 0; i < 6; ++i) w.f32(1.0f);                      // transformed bounding box
  w.f32(2.0f);                                                  // area
  for (int i = 0; i < 6; ++i) w.i32(i);                         // count ranges
  return w.bytes();
}

inline void MetaFields(ByteWriter& w, const JTVersion& v) {
  if (v.major >= 10) w.u8(1); else w.i16(1);  // meta-data node version
}

inline std::vector<uint8_t> Meta(const JTVersion& v, int id, const Ids& attrs, const Ids& children) {
  ByteWriter w;
  GroupNode(w, v, id, attrs, children);
  MetaFields(w, v);
  return w.bytes();
}

inline std::vector<uint8_t> Part(const JTVersion& v, int id, const Ids& attrs, const Ids& children) {
  ByteWriter w;
  GroupNode(w, v, id, attrs, children);
  MetaFields(w, v);
  if (v.major >= 10) w.u8(1); else w.i16(1);  // part node version
  w.i32(0);                                   // reserved
  return w.bytes();
}

inline std::vector<uint8_t> Instance(const JTVersion& v, int id, const Ids& attrs, int child) {
  ByteWriter w;
  BaseNode(w, v, id, attrs);
  ClassVersion(w, v);  // version
  w.i32(child);        // child object ID
  return w.bytes();
}

inline std::vector<uint8_t> RangeLOD(const JTVersion& v, int id, const Ids& attrs, const Ids& children,
                                     const std::vector<float>& limits = {1.0f, 2.0f}) {
  ByteWriter w;
  GroupNode(w, v, id, attrs, children);
  if (v.major >= 10) {
    w.u8(1);                                 // LOD version
  } else {
    if (v.major == 9) w.u16(1);              // LOD version
    w.i32(1).f32(1.0f);                      // reserved count and values
    w.i32(0);                                // reserved
  }
  ClassVersion(w, v);                        // range LOD version
  w.i32(static_cast<int32_t>(limits.size()));  // range limit count
  for (float limit : limits) w.f32(limit);     // range limits
  w.f32(0.0f).f32(0.0f).f32(0.0f);           // centre
  return w.bytes();
}

inline std::vector<uint8_t> Switch(const JTVersion& v, int id, const Ids& attrs, const Ids& children) {
  ByteWriter w;
  GroupNode(w, v, id, attrs, children);
  w.i16(1);  // version, 16 bits in every JT version
  w.i32(0);  // selected child
  return w.bytes();
}

// Vertex shape node data (also the tri-strip set shape node's).
inline void VertexShapeFields(ByteWriter& w, const JTVersion& v, int id, const Ids& attrs = {}) {
  BaseNode(w, v, id, attrs);
  ClassVersion(w, v);                                          // base shape version
  if (v.major <= 9) for (int i = 0; i < 6; ++i) w.f32(0.0f);   // reserved bounding box
  for (int i = 0; i < 6; ++i) w.f32(1.0f);                     // untransformed bounding box
  w.f32(3.0f);                                                 // area
  for (int i = 0; i < 7; ++i) w.i32(i);                        // count ranges, size
  w.f32(0.5f);                                                 // compression level
  if (v.major < 9) {
    w.i32(1).i32(0).i32(1);                                    // normal, texture, colour bindings
    w.u8(1).u8(2).u8(3).u8(4);                                 // quantization parameters
    return;
  }
  ClassVersion(w, v, 1);                                       // vertex shape version
  w.u64(0x7);                                                  // vertex binding
  if (v.major == 9) w.u8(1).u8(2).u8(3).u8(4);                 // quantization parameters
}

inline std::vector<uint8_t> VertexShape(const JTVersion& v, int id) {
  ByteWriter w;
  VertexShapeFields(w, v, id);
  return w.bytes();
}

inline std::vector<uint8_t> PolylineShape(const JTVersion& v, int id) {
  ByteWriter w;
  VertexShapeFields(w, v, id);
  ClassVersion(w, v, 1);  // poly-line version
  w.f32(1.5f);            // area factor
  return w.bytes();
}

inline std::vector<uint8_t> StringAtom(const JTVersion& v, int id, const std::u16string& text) {
  ByteWriter w;
  BaseAtom(w, v, id);
  ClassVersion(w, v);  // version
  w.mbstring(text);    // value
  return w.bytes();
}

inline std::vector<uint8_t> IntegerAtom(const JTVersion& v, int id, int32_t value) {
  ByteWriter w;
  BaseAtom(w, v, id);
  ClassVersion(w, v);  // version
  w.i32(value);        // value
  return w.bytes();
}

inline std::vector<uint8_t> FloatAtom(const JTVersion& v, int id, float value) {
  ByteWriter w;
  BaseAtom(w, v, id);
  ClassVersion(w, v);  // version
  w.f32(value);        // value
  return w.bytes();
}

inline std::vector<uint8_t> ObjectReferenceAtom(const JTVersion& v, int id, int referenced) {
  ByteWriter w;
  BaseAtom(w, v, id);
  ClassVersion(w, v);  // version
  w.i32(referenced);   // referenced object ID
  return w.bytes();
}

inline std::vector<uint8_t> DateAtom(const JTVersion& v, int id, const ZUNOJTDate& d) {
  ByteWriter w;
  BaseAtom(w, v, id);
  ClassVersion(w, v);                                                         // version
  w.i16(d.year).i16(d.month).i16(d.day).i16(d.hour).i16(d.minute).i16(d.second);  // date
  return w.bytes();
}

inline std::vector<uint8_t> LateLoadedAtom(const JTVersion& v, int id, const _GUID& segment, int32_t type) {
  ByteWriter w;
  BaseAtom(w, v, id);
  ClassVersion(w, v);                                             // version
  w.u32(segment.Data1).u16(segment.Data2).u16(segment.Data3);     // segment GUID
  for (uint8_t b : segment.Data4) w.u8(b);
  w.i32(type);                                                    // segment type
  if (v.major >= 9) w.i32(0);                                     // payload object ID
  if (v.major == 9) w.i32(0);                                     // reserved
  return w.bytes();
}

// Stored cells as F64 (mask bit 0x8000 >> k stores cell k).
inline std::vector<uint8_t> Transform(const JTVersion& v, int id, uint16_t mask, const std::vector<double>& cells) {
  ByteWriter w;
  BaseAttribute(w, v, id);
  ClassVersion(w, v);                   // version
  w.u16(mask);                          // stored-values mask
  for (double c : cells) w.f64(c);      // stored cells
  if (AtLeast(v, 10, 4)) w.i32(0);      // trailing value
  return w.bytes();
}

inline std::vector<uint8_t> Material(const JTVersion& v, int id, float red, float green, float blue) {
  ByteWriter w;
  BaseAttribute(w, v, id);
  if (v.major == 9) w.i16(1);                  // version
  if (v.major >= 10) w.u8(1);                  // version
  w.u16(0);                                    // data flags
  w.f32(0).f32(0).f32(0).f32(1);               // ambient
  w.f32(red).f32(green).f32(blue).f32(1);      // diffuse
  w.f32(0).f32(0).f32(0).f32(1);               // specular
  w.f32(0).f32(0).f32(0).f32(1);               // emission
  w.f32(0);                                    // shininess
  if (v.major >= 10) w.f32(0).f32(0);          // reflectivity, bumpiness
  if (AtLeast(v, 10, 4)) w.i32(0);             // trailing value
  return w.bytes();
}

inline std::vector<uint8_t> LineStyle(const JTVersion& v, int id) {
  ByteWriter w;
  BaseAttribute(w, v, id);
  if (v.major == 9) w.i16(1);       // version
  if (v.major >= 10) w.u8(1);       // version
  w.u8(0x5);                        // data flags
  w.f32(2.5f);                      // line width
  if (AtLeast(v, 10, 4)) w.i32(0);  // trailing value
  return w.bytes();
}

// An empty index packet (value count 0).
inline std::vector<uint8_t> PaletteMap(const JTVersion& v, int id) {
  ByteWriter w;
  BaseAttribute(w, v, id);
  w.u8(1);   // version, one byte in every JT version
  w.i32(0);  // palette index packet: no values
  return w.bytes();
}

// A texture image without inline images.
inline std::vector<uint8_t> TextureImage(const JTVersion& v, int id) {
  ByteWriter w;
  BaseAttribute(w, v, id);
  if (v.major == 9) w.i16(1);        // version
  if (v.major >= 10) w.u8(1);        // version
  TextureEnvironment(w, v);
  if (v.major == 9) w.u32(0);        // inline-image flag
  if (v.major >= 10) w.u8(0);        // inline-image flag
  w.i32(0);                          // image count
  if (AtLeast(v, 10, 5)) w.i32(0);   // trailing value
  return w.bytes();
}

inline std::vector<uint8_t> Plus(std::vector<uint8_t> data, size_t extra) {
  data.insert(data.end(), extra, 0xAB);
  return data;
}

}  // namespace sg
