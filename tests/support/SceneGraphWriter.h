// Test-side writer of scene-graph element data (what follows the element
// header), by JT version. Values are chosen by the caller; each helper writes
// the fields of one class level in file order.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ByteWriter.h"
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
  return std::make_unique<ZUNOJTReaderMemory>(w.allocCopy(), static_cast<int>(w.size()), v.major, v.minor);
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
