// The two meta-data reads over arbitrary bytes. Byte 0 picks the element
// (bit 0: PMI Manager or Property Proxy) and the JT major version (bits 1-2:
// 8, 9, 10, 11); the rest is the element data after its object type GUID.
// The reader never moves outside its data, nothing escapes the reads, and
// the records are walked through their accessors afterwards: every entity
// of the six kinds has one view with its annotation, and the leader
// geometry (a dimension arrow's direction included) runs over every
// polyline; the graphical PMI never outnumbers the entities and hands out
// every arrow and text it holds.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "JTFormatConstants.h"
#include "JTMemory.h"
#include "JTPMILeaderGeometry.h"
#include "ZUNOJTAnnotation.h"
#include "ZUNOJTAnnotationView.h"
#include "ZUNOJTGenericEntity.h"
#include "ZUNOJTMetaData.h"
#include "ZUNOJTOwner.h"
#include "ZUNOJTPMIPolyline.h"
#include "ZUNOJTProperty.h"
#include "ZUNOJTReaderMemory.h"
#include "ZUNOJTVisualArrow.h"
#include "ZUNOJTVisualPMI.h"

namespace {
const _GUID kPMIManager = jt::kPMIManagerMetaDataGuid;
const _GUID kPropertyProxy = jt::kPropertyProxyMetaDataGuid;

void check(bool ok) {
  if (!ok) std::abort();
}

void Walk(ZUNOJTMetaData& m) {
  for (int i = 0; i < m.GetGenericEntsCount(); ++i) {
    const ZUNOJTGenericEntity* e = m.GetGenericEnts(i);
    check(e != nullptr);
    ZUNOString value;
    e->GetProperty(ZUNOString("Description"), value);
    (void)e->IsBasic();
    for (int k = -1; k <= e->GetPropertyCount(); ++k) {
      ZUNOJTProperty* p = nullptr;
      e->GetPropertyAt(k, p);
      if (p) p->GetPropertyValue(value);
    }
    ZUNOPoint3D head;
    e->GetLeaderHeadPoint(head);
    ZUNOJTPMIPolyline* polyline = nullptr;
    e->GetPMIPolyline(polyline);
    if (polyline) {
      ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle> segments;
      polyline->GetPMIPolylines(segments);
      for (const auto& s : segments) {
        const float* xyz = nullptr;
        int n = 0;
        s->GetPoints(xyz, n);
        for (int k = 0; k < 3 * n; ++k) (void)xyz[k];
      }
      float dir[3];
      (void)jt::pmi::DimensionArrowDir(segments, head, 0.01f, dir);
      ZUNOJTVisualArrowHandle arrow(new ZUNOJTVisualArrow());
      e->ProcessDimesnionArrowDir(head, 0.01f, arrow);
      (void)e->GetLeaderDir(head);
    }
  }
  check(m.GetAnnotationViewCount() == m.GetPMIEntsCount());
  for (int i = 0; i < m.GetAnnotationViewCount(); ++i) {
    ZUNOJTAnnotationView* view = nullptr;
    m.GetAnnotationViewAt(i, view);
    check(view != nullptr);
    ZUNOJTAnnotationHandle annotation;
    check(view->GetAnnotionAt(0, annotation) == 0u && annotation.IsValid());
    for (int k = 0; k < annotation->GetOwnerCount(); ++k) {
      ZUNOJTOwner* owner = nullptr;
      annotation->GetOwnerAt(k, owner);
      check(owner != nullptr);
    }
  }
  for (const auto& linked : m.GetLinkedPMIEntitiesMap()) check(linked.second != nullptr);
  check(m.GetGenericEnts(m.GetGenericEntsCount()) == nullptr);
}

void WalkVisual(const ZUNOJTMetaData& m) {
  ZUNODynamicArray<ZUNOJTVisualPMIHandle> visual;
  check(m.GetJTVisualPMIEntities(visual) <= m.GetGenericEntsCount());
  for (const ZUNOJTVisualPMIHandle& v : visual) {
    check(v.IsValid());
    for (int k = 0; k < v->GetArrowCount(); ++k) {
      float point[3], direction[3], y[3], length = 0, half = 0;
      int type = -1;
      v->GetArrowHeadInfo(k, point, direction, y, length, &half, type);
    }
    ZUNODynamicArray<ZUNOJTVisualPMI::NoteText> texts;
    ZUNODynamicArray<ZUNOPoint3D> points;
    float x[3], normal[3], value = 0;
    RGBA colour;
    ZUNOString font;
    v->GetNoteData(texts, points, x, normal, value, colour, font);
    check(texts.GetSize() == points.GetSize());
    ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle> lines;
    v->GetPolylines(lines);
  }
}

// Trims each entity's own segments (last, as it changes them).
void Trim(ZUNOJTMetaData& m) {
  for (int i = 0; i < m.GetGenericEntsCount(); ++i) {
    ZUNOJTGenericEntity* e = m.GetGenericEnts(i);
    ZUNOPoint3D head, b, origin;
    e->GetLeaderHeadPoint(head);
    int kind = 0;
    e->FilterPolyline(head, i % 3 - 1, i % 3, 0.01f, b, origin, kind);
    check(kind == 4 || kind == 6 || kind == 8 || kind == 9);
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  const bool properties = (data[0] & 1) != 0;
  const int major = 8 + ((data[0] >> 1) & 3);
  unsigned char* copy = static_cast<unsigned char*>(JTMemoryAlloc(size - 1));
  if (size > 1) std::memcpy(copy, data + 1, size - 1);
  ZUNOJTReaderMemory reader(copy, static_cast<int>(size - 1), major, 0);
  ZUNOJTMetaData m;
  _GUID guid = properties ? kPropertyProxy : kPMIManager;
  if (properties)
    m.ReadConcreteUserPropertyMetaData(&reader, guid);
  else
    m.ReadConcreteMetaData(&reader, guid);
  check(reader.Tell() <= static_cast<uint64_t>(size - 1));
  // A read keeps at most what the element announced.
  check(m.GetPMIEntsCount() <= m.GetGenericEntsCount());
  Walk(m);
  WalkVisual(m);
  Trim(m);
  ZUNOPropertyContainerHandle c;
  m.GetJTUserProperties(c);
  if (c.IsValid()) check(c->GetNumberOfUserProperties() <= static_cast<int>(size / 5));
  return 0;
}
