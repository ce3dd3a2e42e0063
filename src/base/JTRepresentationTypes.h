// The representation types the documents answer, one constant each.
#pragma once
#include "ZUNORepresentation.h"

namespace jt {
enum class Rep { BRep, Assembly, Visualization, Lumvex, PMI, DocumentFeature, Header };

// Rep is the index into the table, so both lists must keep the same order: Rep::PMI is 4 and picks
// the fifth entry. The table is built once, on the first call, and later calls return references
// into it.
inline const ZUNORepType& RepTypeOf(Rep rep) {
  static const ZUNORepType types[] = {ZUNORepType("BRep"),   ZUNORepType("Assembly"),        ZUNORepType("Visualization"),
                                      ZUNORepType("Lumvex"), ZUNORepType("PMI"),             ZUNORepType("DocumentFeature"),
                                      ZUNORepType("Header")};
  return types[static_cast<int>(rep)];
}
}  // namespace jt
