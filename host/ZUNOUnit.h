// Host length units (the codes the host uses for a document's unit).
#pragma once
#include <cstdint>

enum ZUNOUnit : int32_t {
  ZUNOUnitYard = 0,
  ZUNOUnitMillimeter = 4,
  ZUNOUnitCentimeter = 5,
  ZUNOUnitMeter = 7,
  ZUNOUnitInch = 8,
  ZUNOUnitFoot = 9,
};
