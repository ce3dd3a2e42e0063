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
  explicit EndIndex(const std::vector<uint32_t>& ends) : entries_(ends.size()), cursor_(ends.size()) {
    for (size_t i = 0; i < ends.size(); ++i) entries_[i] = {ends[i], static_cast<uint32_t>(i)};
    std::sort(entries_.begin(), entries_.end());  // by end, then by position in the key list
    for (size_t i = 0; i < cursor_.size(); ++i) cursor_[i] = i;
  }
  // The earliest unused edge with this end; -1 for none.
  int64_t Find(uint32_t end, const std::vector<char>& used) {
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), std::make_pair(end, uint32_t{0}));
    if (it == entries_.end() || it->first != end) return -1;
    size_t& cursor = cursor_[static_cast<size_t>(it - entries_.begin())];
    while (cursor < entries_.size() && entries_[cursor].first == end && used[entries_[cursor].second]) ++cursor;
    return cursor < entries_.size() && entries_[cursor].first == end ? int64_t{entries_[cursor].second} : -1;
  }
  // The end and edge at position p of the order.
  const std::pair<uint32_t, uint32_t>& At(size_t p) const { return entries_[p]; }

private:
  std::vector<std::pair<uint32_t, uint32_t>> entries_;  // (end, edge)
  std::vector<size_t> cursor_;                         // per run start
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
    while (smallest < n && used[bySecond.At(smallest).second]) ++smallest;
    if (smallest == n) break;
    const uint32_t start = bySecond.At(smallest).first;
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
