// Integer property atom (type 2).
#pragma once
#include <cstdint>

#include "ZUNOJTBasePropertyAtomData.h"

class ZUNOJT_EXPORT ZUNOJTIntegerPropertyAtomData : public ZUNOJTBasePropertyAtomData {
public:
  ZUNOJTIntegerPropertyAtomData() : ZUNOJTBasePropertyAtomData(jt::kAtomInteger) {}
  ZUNOJTIntegerPropertyAtomData(const ZUNOJTIntegerPropertyAtomData&) = default;
  ~ZUNOJTIntegerPropertyAtomData() override = default;

  void ReadIntegerPropertyData(ZUNOJTReader* reader);
  int32_t GetValue() const { return value_; }

private:
  // Starts at 0, so a zero from GetValue alone cannot tell an atom that was never read from one
  // whose element holds 0.
  int32_t value_ = 0;
};
