// PMI record with 2D content: the base data, the 2D texts (only their start
// point is kept) and the polyline.
#pragma once
#include "ZUNODefaultVisualizationPointsArray.h"
#include "ZUNODynamicArray.h"
#include "ZUNOJTHandles.h"
#include "ZUNOJTPMIBaseData.h"
#include "ZUNOPoint2D.h"
#include "ZUNOPoint3D.h"

class ZUNOJT2DTextData;
class ZUNOJTPMIPolyline;

class ZUNOJT_EXPORT ZUNOJTPMI2D : public ZUNOJTPMIBaseData {
public:
  ZUNOJTPMI2D() = default;
  // Owns its polyline: copies are refused.
  ZUNOJTPMI2D(const ZUNOJTPMI2D&) = delete;
  ZUNOJTPMI2D& operator=(const ZUNOJTPMI2D&) = delete;
  ~ZUNOJTPMI2D() override;

  // Base data, U32 text count, the 2D text records, then always a new
  // polyline. The text start point is the leftmost of the first and the last
  // text (a tie keeps the first). A null reader reads nothing.
  void ReadPMI2DData(ZUNOJTReader* reader, int version);

  int Get2DTextCount() const { return textCount_; }
  // The polyline (still owned here); unchanged until a record was read.
  void GetPMIPolyline(ZUNOJTPMIPolyline*& polyline) const {
    if (polyline_) polyline = polyline_;
  }
  // The text start point chosen while reading.
  void GetTextStartPointForVisualization(ZUNOPoint2D& point) const { point = textStart_; }
  // True when the record holds no 2D text: its text exists only as lines.
  bool DoTextVisualPolylinesExist() const { return textCount_ == 0; }

  // The polyline's operations; without a polyline each does nothing (the
  // caller's arrays and points stay as they were) or answers its default.
  // segments := a copy of the polyline's segment list (arrays shared).
  void GetPMIVisualPolylines(ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle>& segments) const;
  // The default point without a polyline.
  ZUNOPoint3D GetLeaderDir(ZUNOPoint3D end) const;
  void ProcessDimesnionArrowDir(ZUNOPoint3D& point, float tolerance, ZUNOJTVisualArrowHandle& arrow) const;
  void FilterPolyline(ZUNOPoint3D& a, int aFlag, int bFlag, float tolerance, ZUNOPoint3D& b, ZUNOPoint3D& origin,
                      int& kind);

protected:
  int textCount_ = 0;
  // Texts are not kept; the list stays empty.
  ZUNODynamicArray<ZUNOJT2DTextData*> texts_;
  ZUNOJTPMIPolyline* polyline_ = nullptr;
  ZUNOPoint2D textStart_;
};
