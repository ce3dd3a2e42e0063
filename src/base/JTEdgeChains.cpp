#include "JTEdgeChains.h"

#include <algorithm>
#include <utility>

namespace jt {

namespace {
// The edges ordered by one of their ends, equal ends in key order, as the
// two ordered maps of the walk: a run of equal ends keeps a cursor past its
// used edges, so each lookup is a binary search and the skipping is paid once.
class EndIndex {
public:
  // Entry i packs (end << 32) | edge, so the order of the packed values is
  // that of the pairs; ends already in order (the second ends of sorted
  // keys) need no sort.
  explicit EndIndex(const std::vector<uint32_t>& ends) : entries_(ends.size()), cursor_(ends.size()) {
    bool sorted = true;
    for (size_t i = 0; i < ends.size(); ++i) {
      entries_[i] = (uint64_t{ends[i]} << 32) | i;
      if (i > 0 && ends[i] < ends[i - 1]) sorted = false;
    }
    if (!sorted) std::sort(entries_.begin(), entries_.end());
    for (size_t i = 0; i < cursor_.size(); ++i) cursor_[i] = static_cast<uint32_t>(i);
  }
  // The earliest unused edge with this end; -1 for none.
  int64_t Find(uint32_t end, const std::vector<char>& used) {
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), uint64_t{end} << 32);
    if (it == entries_.end() || EndAt(static_cast<size_t>(it - entries_.begin())) != end) return -1;
    uint32_t& cursor = cursor_[static_cast<size_t>(it - entries_.begin())];
    while (cursor < entries_.size() && EndAt(cursor) == end && used[EdgeAt(cursor)]) ++cursor;
    return cursor < entries_.size() && EndAt(cursor) == end ? int64_t{EdgeAt(cursor)} : -1;
  }
  // The end and edge at position p of the order.
  uint32_t EndAt(size_t p) const { return static_cast<uint32_t>(entries_[p] >> 32); }
  uint32_t EdgeAt(size_t p) const { return static_cast<uint32_t>(entries_[p]); }

private:
  std::vector<uint64_t> entries_;  // (end << 32) | edge
  std::vector<uint32_t> cursor_;   // per run start
};
}  // namespace

void ChainEdges(const ZUNODynamicArray<uint64_t>& keys, std::vector<std::vector<uint32_t>>& polylines) {
  const size_t n = static_cast<size_t>(keys.GetSize());
  std::vector<uint32_t> first(n), second(n);
  for (size_t i = 0; i < n; ++i) {
    first[i] = static_cast<uint32_t>(keys[static_cast<int>(i)]);
    second[i] = static_cast<uint32_t>(keys[static_cast<int>(i)] >> 32);
  }
  EndIndex byFirst(first), bySecond(second);
  std::vector<char> used(n, 0);
  for (size_t smallest = 0;;) {
    while (smallest < n && used[bySecond.EdgeAt(smallest)]) ++smallest;
    if (smallest == n) break;
    const uint32_t start = bySecond.EndAt(smallest);
    std::vector<uint32_t> line{start};
    for (uint32_t at = start;;) {
      uint32_t next;
      int64_t edge = byFirst.Find(at, used);
      if (edge >= 0) {
        next = second[static_cast<size_t>(edge)];
      } else {
        edge = bySecond.Find(at, used);
        if (edge < 0) break;
        next = first[static_cast<size_t>(edge)];
      }
      used[static_cast<size_t>(edge)] = 1;
      line.push_back(next);
      if (next == start) break;
      at = next;
    }
    polylines.push_back(std::move(line));
  }
}

}  // namespace jt
