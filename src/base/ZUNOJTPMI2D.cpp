/*
 * Reads a PMI record made of base data, a run of texts and one polyline. The texts are parsed to
 * advance the stream and to find a start point, but are not kept. The geometry methods forward to
 * polyline_ and leave their outputs untouched while it is null.
 */
#include "ZUNOJTPMI2D.h"

#include "JTPMIReads.h"
#include "ZUNOJT2DTextData.h"
#include "ZUNOJTPMIPolyline.h"

ZUNOJTPMI2D::~ZUNOJTPMI2D() {
  delete polyline_;
  for (ZUNOJT2DTextData* text : texts_) delete text;
}

void ZUNOJTPMI2D::ReadPMI2DData(ZUNOJTReader* reader, int version) {
  if (!reader) return;
  ReadPMIBaseData(reader, version);
  const uint32_t count = reader->ReadUInt32();
  textCount_ = static_cast<int>(count);
  if (jt::pmi::HaveItems(reader, count, jt::pmi::kMin2DTextBytes)) {
    for (uint32_t i = 0; i < count && !reader->HasOverrun(); ++i) {
      ZUNOJT2DTextData text;
      text.Read(reader);
      const ZUNOPoint2D start = text.GetTextStartPoint();
      // The first text sets the start, and the last replaces it only if its X is smaller; those
      // between are ignored. X values 5, 1, 3 give 3.
      if (i == 0 || (i + 1 == count && start.GetX() < textStart_.GetX())) textStart_ = start;
    }
  }
  // A new object is needed for each read, since the polyline's Read appends to its segments
  // without clearing them.
  delete polyline_;
  polyline_ = new ZUNOJTPMIPolyline();
  polyline_->Read(reader, version);
}

void ZUNOJTPMI2D::GetPMIVisualPolylines(ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle>& segments) const {
  if (polyline_) polyline_->GetPMIPolylines(segments);
}

ZUNOPoint3D ZUNOJTPMI2D::GetLeaderDir(ZUNOPoint3D end) const {
  return polyline_ ? polyline_->GetLeaderDir(end) : ZUNOPoint3D();
}

void ZUNOJTPMI2D::ProcessDimesnionArrowDir(ZUNOPoint3D& point, float tolerance,
                                           ZUNOJTVisualArrowHandle& arrow) const {
  if (polyline_) polyline_->ProcessDimesnionArrowDir(point, tolerance, arrow);
}

void ZUNOJTPMI2D::FilterPolyline(ZUNOPoint3D& a, int aFlag, int bFlag, float tolerance, ZUNOPoint3D& b,
                                 ZUNOPoint3D& origin, int& kind) {
  if (polyline_) polyline_->FilterPolyline(a, aFlag, bFlag, tolerance, b, origin, kind);
}
