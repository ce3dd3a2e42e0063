// Host length units (the codes the host uses for a document's unit).
#pragma once
#include <cstdint>

enum ZUNOUnit : int32_t {
  ZUNOUnitYard = 0,
  // 0 is also the code of a document before any unit is set.
  ZUNOUnitUnknown = 0,
  ZUNOUnitMicrometer = 1,
  ZUNOUnitMil = 2,
  ZUNOUnitDecimeter = 3,
  ZUNOUnitMillimeter = 4,
  ZUNOUnitCentimeter = 5,
  ZUNOUnitKilometer = 6,
  ZUNOUnitMeter = 7,
  ZUNOUnitInch = 8,
  ZUNOUnitFoot = 9,
  ZUNOUnitMile = 11,
};
