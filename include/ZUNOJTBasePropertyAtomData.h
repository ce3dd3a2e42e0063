// Base of the property atoms: the keys and values of the scene graph's
// property table. Each kind reads its element with a member of its own; the
// entity's Read is not overridden. The scene-graph container makes its atoms
// in its arena and releases them with it without running their destructors:
// an atom read there owns nothing outside the arena.
#pragma once
#include <cstdint>

#include "ZUNOJTBaseEntity.h"

namespace jt {
// Atom type codes.
constexpr int kAtomString = 1;
constexpr int kAtomInteger = 2;
constexpr int kAtomFloating = 3;
constexpr int kAtomObjectReference = 4;
constexpr int kAtomDate = 5;
constexpr int kAtomLateLoaded = 6;
}  // namespace jt

class ZUNOJT_EXPORT ZUNOJTBasePropertyAtomData : public ZUNOJTBaseEntity {
public:
  ZUNOJTBasePropertyAtomData() : ZUNOJTBaseEntity(-1) {}
  ZUNOJTBasePropertyAtomData(const ZUNOJTBasePropertyAtomData&) = default;
  ~ZUNOJTBasePropertyAtomData() override = default;

  // Base property atom data: JT 8 keeps the object ID found here; the version
  // and state flags are dropped. Nothing for a null reader.
  void ReadBasePropetryData(ZUNOJTReader* reader);

  int GetAtomType() const { return atomType_; }

protected:
  explicit ZUNOJTBasePropertyAtomData(int atomType) : ZUNOJTBaseEntity(-1), atomType_(atomType) {}

private:
  int32_t atomType_ = 0;
};
