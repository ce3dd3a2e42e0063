// Test-side writers of the PMI Manager Meta Data element body (everything
// after the object type GUID) and of the Property Proxy Meta Data element
// body. Written from the element layouts; shares no code with the readers.
// The PMI version V given to the writer selects the record layouts: base data
// carries its trailing flag from V 5 on, polylines their vertices from V 5
// on, entities a trailing U16 from V 7 on, and CAD tags follow from V 8 on.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "BrepWriter.h"
#include "ByteWriter.h"

namespace pmiw {

struct Property {
  std::u16string key, value;
};

// One 2D text record; only the start point (second and third float) matters.
struct Text2D {
  float x = 0, y = 0;
};

struct Polyline {
  std::vector<int32_t> indices;
  int32_t floatCount = 0;
  std::vector<float> floats;  // written after the float count, as given
};

struct Entity {
  uint16_t type = 0;
  int32_t nameId = -1;
  bool frame = false;
  std::vector<float> frameValues;  // origin, x axis, y axis when frame (default 0 to 8)
  float textHeight = 2.5f;
  std::vector<Text2D> texts;
  Polyline polyline;
  std::vector<Property> properties;
};

struct Association {
  int32_t source = 0, value = 0, reason = 0, destination = 0, stringId = -1;
};

struct Polygon {
  std::vector<int32_t> ints1, positions, ints3;
  std::vector<float> points;
  std::vector<float> optional1, optional2, optional3;  // written only when selected
};

// CAD tag data after its U32 flag: index list, two skipped fields, packets.
struct CADTags {
  std::vector<int32_t> indices;
  int32_t packetCount = 1;
  std::vector<int32_t> kinds, values32;
  std::vector<double> values64;  // whole numbers (JT 9 packets carry 32-bit ones)
};

class Element {
public:
  // JT major picks the packet form of the CAD tags (version 1 up to JT 9).
  explicit Element(int8_t version, int major = 10) : v_(version < 0 ? -1 : version), major_(major) {
    w_.i8(version);      // PMI version V
    w_.i16(0x1234);      // discarded
    w_.zeros(5);         // discarded
  }

  int version() const { return v_; }
  ByteWriter& raw() { return w_; }
  const ByteWriter& bytes() const { return w_; }

  // Design groups, each a list of item types (1 and 3: I32, 2: F64).
  Element& designGroups(const std::vector<std::vector<int32_t>>& groups) {
    w_.u32(static_cast<uint32_t>(groups.size()));  // design group count
    for (const auto& items : groups) {
      w_.i32(7);                                     // skipped
      w_.u32(static_cast<uint32_t>(items.size()));   // item count
      for (int32_t type : items) groupItem(type);
    }
    return *this;
  }
  Element& associations(const std::vector<Association>& list) {
    w_.i32(static_cast<int32_t>(list.size()));  // association count
    for (const Association& a : list)
      w_.i32(a.source).i32(a.value).i32(a.reason).i32(a.destination).i32(a.stringId);  // five I32
    return *this;
  }
  Element& userAttributes(int count) {
    w_.u32(static_cast<uint32_t>(count));  // user attribute count
    for (int i = 0; i < count; ++i) w_.i32(i).i32(i + 1);  // key and value string IDs
    return *this;
  }
  Element& strings(const std::vector<std::u16string>& texts) {
    w_.u32(static_cast<uint32_t>(texts.size()));  // string count
    for (const auto& t : texts) w_.mbstring(t);
    return *this;
  }
  Element& modelViews(const std::vector<std::vector<Property>>& views) {
    w_.u32(static_cast<uint32_t>(views.size()));  // model view count
    for (const auto& properties : views) modelView(properties);
    return *this;
  }
  // announced < 0: the list size.
  Element& entities(const std::vector<Entity>& list, int64_t announced = -1) {
    w_.u32(static_cast<uint32_t>(announced < 0 ? list.size() : announced));  // entity count
    for (const Entity& e : list) entity(e);
    return *this;
  }
  Element& noPolygons() {
    w_.i8(0);  // polygon flag: no polygon block
    return *this;
  }
  // Polygon block: count n, vectors F, T, P, then the polygon records (the
  // caller lists the records the walk consumes, with the flags in T).
  Element& polygons(int32_t n, const std::vector<int32_t>& f, const std::vector<int32_t>& t,
                    const std::vector<int32_t>& p, const std::vector<Polygon>& records) {
    w_.i8(1);    // polygon flag
    w_.i32(n);   // polygon count
    ints(f);     // flags F
    ints(t);     // triples T
    ints(p);     // values P
    size_t k = 0;
    for (const Polygon& r : records) {
      const int32_t a = t[3 * k], b = t[3 * k + 1], c = t[3 * k + 2];
      polygon(r, a, b, c);
      ++k;
    }
    return *this;
  }
  Element& noCADTags() {
    if (v_ > 7) w_.u32(0);  // CAD tag flag: none
    return *this;
  }
  Element& cadTags(const CADTags& tags) {
    w_.u32(1);  // CAD tag flag
    cadTagBlock(tags);
    return *this;
  }
  // The CAD tag block without its flag.
  Element& cadTagBlock(const CADTags& tags) {
    ints(tags.indices);          // index list
    w_.i8(1);                    // skipped
    w_.i32(-1);                  // skipped
    w_.i32(tags.packetCount);    // packet count
    if (tags.packetCount > 0) {
      brepw::Element packets(major_);
      packets.ints(tags.kinds, brepw::kNull).ints(tags.values32, brepw::kNone);
      const size_t before = packets.raw().size();
      packets.doubles(tags.values64);
      // The version-1 decoder reads no packet of 64-bit values: up to JT 9
      // the reader stops in front of it.
      if (major_ <= 9) unread_ = packets.raw().size() - before;
      w_.raw(packets.raw().bytes());
    }
    return *this;
  }
  // Where a read of the element stops: its end, or the start of a 64-bit
  // CAD tag packet that ends it (JT 9 and earlier).
  size_t readEnd() const { return w_.size() - unread_; }

  // Single records, for the record tests and the block readers.
  Element& baseData(int32_t nameId, bool frame, float textHeight = 2.5f, const std::vector<float>& frameValues = {}) {
    w_.i32(nameId);          // name string ID
    w_.u8(frame ? 1 : 0);    // frame flag
    if (frame)
      for (size_t i = 0; i < 9; ++i)  // origin, x axis, y axis
        w_.f32(frameValues.size() == 9 ? frameValues[i] : static_cast<float>(i));
    w_.f32(textHeight);      // text height
    if (v_ > 4) w_.u8(1);    // trailing flag
    return *this;
  }
  Element& text2D(const Text2D& t) {
    w_.i32(1).i32(2).i32(3);                     // three integers
    w_.f32(0.5f).f32(t.x).f32(t.y);              // floats 1 to 3: start point x, y
    for (int i = 0; i < 4; ++i) w_.f32(9.0f);    // floats 4 to 7
    w_.i32(2).i16(-1).i16(-2);                   // I16 block: count and values
    w_.i32(1).f32(4.0f);                         // float vector
    return *this;
  }
  Element& polyline(const Polyline& p) {
    ints(p.indices);                // segment index list
    if (v_ <= 4) return *this;
    w_.i32(1).i16(5);               // skipped I16 block
    w_.i32(2).u16(6).u16(7);        // skipped U16 block
    w_.i32(p.floatCount);           // float count f
    for (float f : p.floats) w_.f32(f);
    return *this;
  }
  Element& pmi2D(const Entity& e) {
    baseData(e.nameId, e.frame, e.textHeight, e.frameValues);
    w_.u32(static_cast<uint32_t>(e.texts.size()));  // 2D text count
    for (const Text2D& t : e.texts) text2D(t);
    return polyline(e.polyline);
  }
  Element& property(const Property& p) {
    w_.mbstring(p.key).u8(0xA1);    // key, key byte
    w_.mbstring(p.value).u8(0xB2);  // value, value byte
    return *this;
  }
  Element& entity(const Entity& e) {
    pmi2D(e);
    w_.i32(static_cast<int32_t>(e.properties.size()));  // property count
    for (const Property& p : e.properties) property(p);
    w_.i32(11).i32(12);      // two I32, retained
    w_.u16(e.type);          // entity type
    w_.u16(0x5151);          // second U16
    if (v_ >= 7) w_.u16(0);  // skipped
    return *this;
  }
  Element& modelView(const std::vector<Property>& properties) {
    for (int i = 0; i < 3; ++i) w_.f32(i == 2 ? 1.0f : 0.0f);   // direction
    w_.f32(1.5f);                                               // F32
    for (int i = 0; i < 9; ++i) w_.f32(static_cast<float>(i));  // three coordinates
    w_.f32(2.5f).f32(3.5f);                                     // two F32
    w_.i32(1).i32(2).i32(3).i32(4);                             // four I32
    w_.i32(static_cast<int32_t>(properties.size()));            // property count
    for (const Property& p : properties) property(p);
    return *this;
  }
  Element& groupItem(int32_t type) {
    w_.i32(type);  // item type
    if (type == 1 || type == 3) w_.i32(99);
    if (type == 2) w_.f64(0.5);
    w_.i32(1).i32(2);  // two I32
    return *this;
  }
  Element& polygon(const Polygon& r, int32_t a, int32_t b, int32_t c) {
    ints(r.ints1);       // integer array 1
    ints(r.positions);   // vertex positions
    ints(r.ints3);       // integer array 3
    floats(r.points);    // vertex points
    if (b == 1) floats(r.optional1);
    if (a == 1) floats(r.optional2);
    if (c == 1) floats(r.optional3);
    return *this;
  }
  Element& ints(const std::vector<int32_t>& v) {
    w_.i32(static_cast<int32_t>(v.size()));
    for (int32_t x : v) w_.i32(x);
    return *this;
  }
  Element& floats(const std::vector<float>& v) {
    w_.i32(static_cast<int32_t>(v.size()));
    for (float x : v) w_.f32(x);
    return *this;
  }

private:
  ByteWriter w_;
  int v_;
  int major_;
  size_t unread_ = 0;
};

// Bytes before the first key of a Property Proxy Meta Data element.
inline void PropertyLead(ByteWriter& w, int major) {
  w.u8(1);  // skipped
  if (major > 8) {
    w.i16(2).i16(3);  // skipped
    w.u8(4);          // skipped
    if (major < 10) w.u8(5);  // skipped (JT 9 only)
  }
}

// One key/value pair: key MbString, type byte, value.
struct Pair {
  std::u16string key;
  int type;                     // 1 text, 2 I32, 3 F32, 4 date, other: no value
  std::u16string text = u"";
  int32_t integer = 0;
  float real = 0;
  int16_t date[6] = {0, 0, 0, 0, 0, 0};  // year, month from 0, day, hour, minute, second
};

inline void PutPair(ByteWriter& w, const Pair& p) {
  w.mbstring(p.key);                       // key
  w.u8(static_cast<uint8_t>(p.type));      // value type
  switch (p.type) {
    case 1: w.mbstring(p.text); break;
    case 2: w.i32(p.integer); break;
    case 3: w.f32(p.real); break;
    case 4:
      for (int16_t d : p.date) w.i16(d);
      break;
    default: break;
  }
}

inline ByteWriter PropertyElement(int major, const std::vector<Pair>& pairs, bool endMark = true) {
  ByteWriter w;
  PropertyLead(w, major);
  for (const Pair& p : pairs) PutPair(w, p);
  if (endMark) w.i32(0);  // end mark: key of count 0
  return w;
}

}  // namespace pmiw
