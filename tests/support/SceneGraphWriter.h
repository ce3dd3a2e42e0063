// Test-side writer of scene-graph element data (what follows the element
// header), by JT version. Values are chosen by the caller; each helper writes
// the fields of one class level in file order.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ByteWriter.h"
#include "TestReaders.h"
#include "ZUNOJTReaderMemory.h"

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
