// Geometric transform attribute (type 3): a 4x4 matrix of F64 in row order
// (cell = 4 * row + column), the identity until read.
#pragma once
#include <cstdint>

#include "ZUNOJTBaseAttributeData.h"

class ZUNOJT_EXPORT ZUNOJTTransformData : public ZUNOJTBaseAttributeData {
public:
  ZUNOJTTransformData();
  ZUNOJTTransformData(const ZUNOJTTransformData&) = default;
  ~ZUNOJTTransformData() override = default;

  // elementLength: the element's data length, counted from where this reader
  // starts. Stored cells are F64 when exactly 8 bytes per stored cell remain,
  // else F32. Cell 15 always ends as 1.
  void ReadTransformData(ZUNOJTReader* reader, int elementLength);

  const double* GetMatrix() const { return matrix_; }

private:
  double matrix_[16];
};
