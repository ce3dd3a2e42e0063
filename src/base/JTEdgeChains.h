// The edges of one mesh group chained into polylines.
#pragma once
#include <cstdint>
#include <vector>

#include "ZUNODynamicArray.h"

namespace jt {

// Appends the polylines of one group's edge keys, as vertex numbers. A key
// holds two vertex numbers: its first end in the low 32 bits, its second end
// in the high 32 bits. A polyline starts at the smallest second end of the
// edges not yet used; from each vertex it takes an unused edge whose first
// end is that vertex, else one whose second end is, the earliest key first,
// and stops at a vertex with no edge left or on coming back to its start (a
// closed polyline ends with its start again). Every edge is used once.
void ChainEdges(const ZUNODynamicArray<uint64_t>& keys, std::vector<std::vector<uint32_t>>& polylines);

}  // namespace jt
