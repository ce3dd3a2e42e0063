#include "JTEdgeChains.h"

#include <map>

namespace jt {

namespace {
using EdgeMap = std::multimap<uint32_t, uint32_t>;

// Removes the entry from -> to (the same edge seen from its other end).
void EraseEdge(EdgeMap& map, uint32_t from, uint32_t to) {
  const auto range = map.equal_range(from);
  for (auto it = range.first; it != range.second; ++it)
    if (it->second == to) {
      map.erase(it);
      return;
    }
}
}  // namespace

void ChainEdges(const ZUNODynamicArray<uint64_t>& keys, std::vector<std::vector<uint32_t>>& polylines) {
  // Equal keys keep their insertion order, so the earliest edge is found first.
  EdgeMap byFirst, bySecond;
  for (uint64_t key : keys) {
    const uint32_t first = static_cast<uint32_t>(key), second = static_cast<uint32_t>(key >> 32);
    byFirst.emplace(first, second);
    bySecond.emplace(second, first);
  }
  while (!bySecond.empty()) {
    const uint32_t start = bySecond.begin()->first;
    std::vector<uint32_t> line{start};
    for (uint32_t at = start;;) {
      uint32_t next;
      auto it = byFirst.lower_bound(at);
      if (it != byFirst.end() && it->first == at) {
        next = it->second;
        byFirst.erase(it);
        EraseEdge(bySecond, next, at);
      } else {
        it = bySecond.lower_bound(at);
        if (it == bySecond.end() || it->first != at) break;
        next = it->second;
        bySecond.erase(it);
        EraseEdge(byFirst, next, at);
      }
      line.push_back(next);
      if (next == start) break;
      at = next;
    }
    polylines.push_back(std::move(line));
  }
}

}  // namespace jt
