// Date property atom (type 5): year, month (0 for January), day, hour, minute,
// second. Bytes after the six values are left to the caller.
#pragma once
#include "ZUNOJTBasePropertyAtomData.h"
#include "ZUNOJTTypes.h"

class ZUNOJT_EXPORT ZUNOJTDataPropertyAtomData : public ZUNOJTBasePropertyAtomData {
public:
  ZUNOJTDataPropertyAtomData() : ZUNOJTBasePropertyAtomData(jt::kAtomDate) {}
  ZUNOJTDataPropertyAtomData(const ZUNOJTDataPropertyAtomData&) = default;
  ~ZUNOJTDataPropertyAtomData() override = default;

  void ReadDatePropertyData(ZUNOJTReader* reader);
  const ZUNOJTDate& GetDate() const { return date_; }

private:
  ZUNOJTDate date_{0, 0, 0, 0, 0, 0};
};
