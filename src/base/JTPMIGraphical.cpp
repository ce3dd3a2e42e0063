// The graphical PMI pass: one visual PMI per entity that has an annotation,
// with the entity's polylines, the annotation's completed arrow heads and
// its kind's text layout.
#include <cstdint>

#include "ZUNOEnvironment.h"
#include "ZUNOJTAnnotationDatum.h"
#include "ZUNOJTAnnotationDatumTarget.h"
#include "ZUNOJTAnnotationDimension.h"
#include "ZUNOJTAnnotationGDT.h"
#include "ZUNOJTAnnotationNote.h"
#include "ZUNOJTAnnotationSurfaceFinish.h"
#include "ZUNOJTGenericEntity.h"
#include "ZUNOJTMetaData.h"
#include "ZUNOJTPMIPolygonData.h"
#include "ZUNOJTVisualArrow.h"
#include "ZUNOJTVisualPMI.h"

namespace {
// Entity text heights are stored for the PMI 2D records scaled by this.
constexpr float kTextHeightScale = 1.36f;

// base counts floats, not vertices. The caller has checked that base + 8 lies inside the array,
// which also makes the narrowing to int lossless.
ZUNOPoint3D Vertex(const ZUNODynamicArray<float>& v, int64_t base) {
  const int i = static_cast<int>(base);
  return ZUNOPoint3D(v[i], v[i + 1], v[i + 2]);
}
}  // namespace

// Completes the arrows of one annotation from the polygon entry at cursor. The cursor is shared by
// all entities of the pass, so one wrong step here would give every later annotation the triangles
// of another.
void ZUNOJTMetaData::ProcessArrowHead(int& cursor, ZUNODynamicArray<ZUNOJTVisualArrowHandle>& arrows) {
  if (cursor < 0 || cursor >= polygons_.GetSize() || !polygons_[cursor]) return;
  ZUNODynamicArray<float> v;
  ZUNODynamicArray<int> positions;
  polygons_[cursor]->GetVerticesPointsArray(v);
  polygons_[cursor]->GetVerticesPointsPosArr(positions);

  // Each solid arrow takes the head triangle at the next position (type 15
  // two positions). Positions and vertices are file data: an arrow whose
  // triangle is not wholly inside the vertices, and every arrow after it,
  // stays as built.
  int k = 0;
  for (ZUNOJTVisualArrowHandle& arrow : arrows) {
    if (!arrow.IsValid() || !arrow->IsSolidArrowType()) continue;
    if (k >= positions.GetSize()) break;
    // Positions count vertices of three floats: position 4 starts at float 12 and its triangle
    // fills floats 12 to 20. The product is taken in 64 bits because a large position from the
    // file could overflow an int.
    const int64_t base = 3 * static_cast<int64_t>(positions[k]);
    // k does not advance here, so the arrows that follow meet the same position and fail the same
    // test.
    if (base < 0 || base + 8 >= v.GetSize()) continue;
    const ZUNOPoint3D t0 = Vertex(v, base), t1 = Vertex(v, base + 3), t2 = Vertex(v, base + 6);
    arrow->SetLeaderEndPt(t0);
    const int type = arrow->GetArrowType();
    ZUNOPoint3D d;
    if (type == 2 || type == 15 || type == 20) {
      // Points from the middle of the base to the tip t0. With t0 (0,0,0), t1 (-2,1,0) and t2
      // (-2,-1,0) the middle is (-2,0,0) and d is (1,0,0); the sign change below makes it
      // (-1,0,0), except for type 20.
      d = (t0 - (t1 + t2) * 0.5).Normalize();
      k += type == 15 ? 2 : 1;
    } else {
      d = (t2 - t0).Normalize();
      k += 1;
    }
    if (type != 20) d = -d;
    float prime[3] = {static_cast<float>(d.GetX()), static_cast<float>(d.GetY()), static_cast<float>(d.GetZ())};
    arrow->SetPrimeDir(prime);
    const int b = static_cast<int>(base);
    // Origin first, then the two edges leaving it, in the order of the display plane's nine
    // values; the edges are not scaled to unit length.
    float plane[9];
    for (int i = 0; i < 3; ++i) {
      plane[i] = v[b + i];
      plane[3 + i] = v[b + 3 + i] - v[b + i];
      plane[6 + i] = v[b + 6 + i] - v[b + i];
    }
    arrow->CreateArrow(plane);
  }
  // One polygon entry serves all arrows of an annotation, so the step is one whatever their
  // number, and the first arrow alone decides it.
  if (!arrows.IsEmpty() && arrows[0].IsValid() && arrows[0]->IsSolidArrowType()) ++cursor;
}

// Relies on the annotations registered by BuildAnnotation, so it has to follow ProcessPMIEntities
// for the same read.
void ZUNOJTMetaData::ProcessPMIVisualization() {
  bool disabled = false;
  ZUNOEnvironment::GetVariable(ZUNOString("ZUNOJTGraphicalPMIDisable"), disabled);
  // Leaves before the loop, so the text heights of the entities also stay unscaled.
  if (disabled) return;

  // The entities and polygon entries of the element read last: the cursor
  // starts at its first polygon entry.
  int cursor = firstOfRead_.polygons;
  for (int i = firstOfRead_.entities; i < genericEntities_.GetSize(); ++i) {
    ZUNOJTGenericEntity* entity = genericEntities_[i];
    if (!entity) continue;
    // The scaled height is written back to the entity, even if it has no annotation. A height of
    // 2.72 becomes 2, and a second pass over the same entity would divide it again.
    const float h = entity->GetTextHeight() / kTextHeightScale;
    entity->SetTextHeight(h);
    ZUNOJTAnnotation* annotation = nullptr;
    if (!annotationsById_.Find(entity->GetID(), annotation) || !annotation) continue;

    const int type = annotation->GetAnnotationType();
    if (type != ZUNOJTAnnotation::kNote && type != ZUNOJTAnnotation::kDimension && type != ZUNOJTAnnotation::kDatum &&
        type != ZUNOJTAnnotation::kDatumTarget && type != ZUNOJTAnnotation::kFeatureControlFrame &&
        type != ZUNOJTAnnotation::kSurfaceFinish)
      continue;
    ZUNOJTVisualPMIHandle visual(new ZUNOJTVisualPMI());
    if (!visual.IsValid()) continue;

    ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle> lines;
    entity->GetPMIVisualPolylines(lines);
    visual->SetPolylines(lines);

    ZUNODynamicArray<ZUNOJTVisualArrowHandle> arrows;
    annotation->GetArrowHeadData(arrows);
    ZUNOString name;
    annotation->GetAnnotationName(name);
    if (type == ZUNOJTAnnotation::kDimension) {
      visual->SetDisplayName(name);
      // An ordinate origin keeps its arrows as built and takes no polygon entry, so the cursor
      // stays put.
      if (!name.contains(ZUNOString("Ordinate Origin"))) ProcessArrowHead(cursor, arrows);
    } else if (type == ZUNOJTAnnotation::kDatum) {
      auto* datum = dynamic_cast<ZUNOJTAnnotationDatum*>(annotation);
      // A datum with a leader value of 1 or more shapes its arrows on its own display plane, not
      // from file triangles. The cursor still has to pass their polygon entries, here one for each
      // solid arrow.
      if (datum && datum->GetDatumLeaderVal() >= 1) {
        float plane[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
        annotation->GetDisplayPlaneInfo(plane);
        for (ZUNOJTVisualArrowHandle& arrow : arrows) {
          if (!arrow.IsValid()) continue;
          arrow->CreateArrow(plane);
          if (arrow->IsSolidArrowType()) ++cursor;
        }
      } else {
        ProcessArrowHead(cursor, arrows);
      }
    } else {
      ProcessArrowHead(cursor, arrows);
    }
    visual->SetArrowHead(arrows);

    // Text that the entity already carries as polylines is not laid out again, which would show it
    // twice.
    if (!entity->DoTextVisualPolylinesExist()) {
      // Stays at its default for datums, datum targets and feature control frames, which do not
      // ask the entity for a start point.
      ZUNOPoint2D start;
      if (type == ZUNOJTAnnotation::kNote || type == ZUNOJTAnnotation::kDimension ||
          type == ZUNOJTAnnotation::kSurfaceFinish)
        entity->GetTextStartPointForVisualization(start);
      const ZUNOPoint3D first, second;
      switch (type) {
        case ZUNOJTAnnotation::kNote:
          // A note without any text skips the layout but still gets its visual, with polylines and
          // arrows.
          if (auto* note = dynamic_cast<ZUNOJTAnnotationNote*>(annotation))
            if (note->GetTextCount() >= 1) note->ProcessGraphicalPMI(h, start, false, 0.0, first, second, visual);
          break;
        case ZUNOJTAnnotation::kDatum:
          if (auto* datum = dynamic_cast<ZUNOJTAnnotationDatum*>(annotation))
            datum->ProcessGraphicalPMI(h, start, false, 0.0, first, second, visual);
          break;
        case ZUNOJTAnnotation::kDatumTarget:
          if (auto* target = dynamic_cast<ZUNOJTAnnotationDatumTarget*>(annotation))
            target->ProcessGraphicalPMI(h, start, false, 0.0, first, second, visual);
          break;
        case ZUNOJTAnnotation::kFeatureControlFrame:
          if (auto* frame = dynamic_cast<ZUNOJTAnnotationGDT*>(annotation))
            frame->ProcessGraphicalPMI(h, start, false, 0.0, first, second, visual);
          break;
        case ZUNOJTAnnotation::kDimension:
          if (auto* dimension = dynamic_cast<ZUNOJTAnnotationDimension*>(annotation))
            dimension->ProcessGraphicalPMI(h, start, false, 0.0, first, second, visual);
          break;
        case ZUNOJTAnnotation::kSurfaceFinish:
          if (auto* finish = dynamic_cast<ZUNOJTAnnotationSurfaceFinish*>(annotation))
            finish->ProcessGraphicalPMI(h, start, false, 0.0, first, second, visual);
          break;
        default:
          // The base layout (nothing): every kind above has its own.
          annotation->ProcessGraphicalPMI(h, start, false, 0.0, first, second, visual);
          break;
      }
    }
    // The same id keys annotationsById_, so a visual can be traced back to its annotation.
    visual->SetMechanicalID(entity->GetID());
    visual->SetPMIType(type);
    visualPMI_.Add(visual);
  }
}
