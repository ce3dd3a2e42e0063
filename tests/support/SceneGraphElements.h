// Test-side element data (what follows the element header) of every
// scene-graph element the dispatch reads, by JT version. Each builder returns
// the bytes of one element's data; ElementStream puts the header in front.
// JT 8 elements carry their object ID at the start of their data.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ByteWriter.h"
#include "SceneGraphWriter.h"
#include "ZUNOJTTypes.h"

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

inline std::vector<uint8_t> RangeLOD(const JTVersion& v, int id, const Ids& attrs, const Ids& children) {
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
  w.i32(2).f32(1.0f).f32(2.0f);              // range limits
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
inline void VertexShapeFields(ByteWriter& w, const JTVersion& v, int id) {
  BaseNode(w, v, id, {});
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
