// Small PMI Manager elements for the annotation-building tests: entities
// with properties, optional polygon entries and CAD tags that give the
// entities distinct IDs, read into a ZUNOJTMetaData.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "JTFormatConstants.h"
#include "PMIElementWriter.h"
#include "TestReaders.h"
#include "ZUNOJTMetaData.h"

namespace pmiw {

// Reads the element (after its object type GUID) as a PMI Manager element.
inline void ReadInto(ZUNOJTMetaData& m, const ByteWriter& w) {
  auto r = MemReader(w);
  _GUID g = jt::kPMIManagerMetaDataGuid;
  m.ReadConcreteMetaData(r.get(), g);
}

// CAD tags giving n entities the IDs offset + 10, offset + 20 ... in list order.
inline CADTags EntityIDs(int n, int offset = 0) {
  CADTags t;
  for (int i = 0; i < n; ++i) {
    t.indices.push_back(i);
    t.kinds.push_back(1);
    t.values32.push_back(offset + 10 * (i + 1));
  }
  return t;
}

// An entity of the type with the properties and, unless text is false, one
// 2D text (so that its kind lays its texts out).
inline Entity Kind(uint16_t type, std::vector<Property> properties, bool text = true) {
  Entity e;
  e.type = type;
  e.properties = std::move(properties);
  if (text) e.texts = {{1.0f, 2.0f}};
  return e;
}

struct Fixture {
  std::vector<Entity> entities;
  std::vector<Polygon> polygons;  // one entry each, all flagged
  bool ids = true;                // IDs 10, 20 ... (else all -1)
  int idOffset = 0;               // added to those IDs
  std::vector<std::u16string> strings;
};

// A version 8 element of the fixture (no design groups, associations, user
// attributes or model views).
inline ByteWriter ElementOf(const Fixture& f) {
  Element e(8);
  e.designGroups({}).associations({}).userAttributes(0).strings(f.strings).modelViews({});
  e.entities(f.entities);
  if (f.polygons.empty()) {
    e.noPolygons();
  } else {
    const size_t n = f.polygons.size();
    e.polygons(static_cast<int32_t>(n), std::vector<int32_t>(n, 1), std::vector<int32_t>(3 * n, 0),
               std::vector<int32_t>(n, 0), f.polygons);
  }
  if (f.ids)
    e.cadTags(EntityIDs(static_cast<int>(f.entities.size()), f.idOffset));
  else
    e.noCADTags();
  return e.bytes();
}

}  // namespace pmiw
