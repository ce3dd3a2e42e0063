#include "ZUNOJTMoveToFrontCodec.h"

#include <vector>

namespace {

// Counts the live use times so that the k-th oldest live one is found in
// O(log n); the move-to-front list is the live values ordered by last use.
class UseTimes {
public:
  explicit UseTimes(int n) : tree_(static_cast<size_t>(n) + 1, 0) {
    top_ = 1;
    while (top_ * 2 <= n) top_ *= 2;
  }
  void Add(int time, int delta) {
    for (int i = time + 1; i < static_cast<int>(tree_.size()); i += i & -i) tree_[static_cast<size_t>(i)] += delta;
  }
  // Time of the live entry with exactly `rank` live entries before it (0-based).
  int Find(int rank) const {
    int pos = 0;
    for (int step = top_; step > 0; step >>= 1) {
      int next = pos + step;
      if (next < static_cast<int>(tree_.size()) && tree_[static_cast<size_t>(next)] <= rank) {
        pos = next;
        rank -= tree_[static_cast<size_t>(next)];
      }
    }
    return pos;  // entry pos + 1 of the tree, which is time pos
  }

private:
  std::vector<int> tree_;
  int top_;
};

}  // namespace

template <typename T>
void ZUNOJTMoveToFrontCodec<T>::MoveToFrontDecode(const ZUNODynamicArray<T>& literals,
                                                   const ZUNODynamicArray<T>& symbols, ZUNODynamicArray<T>& values) {
  const int n = symbols.GetSize();
  if (n == 0) return;
  const T escape = symbols[0];
  UseTimes live(n);
  std::vector<T> valueAt(static_cast<size_t>(n));  // value last used at each time
  int used = 0;                                     // literals introduced so far (k)
  values.Reserve(values.GetSize() + n);
  for (int t = 0; t < n; ++t) {
    const T s = symbols[t];
    if (s == escape) {
      if (used >= literals.GetSize()) {
        values.Add(T{0});
        continue;
      }
      T v = literals[used++];
      valueAt[static_cast<size_t>(t)] = v;
      live.Add(t, 1);
      values.Add(v);
      continue;
    }
    // The 64-bit form takes the distance from the low 32 bits.
    int32_t d = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(s)) -
                                     static_cast<uint32_t>(static_cast<uint64_t>(escape)));
    if (d < 1 || d > used) {
      values.Add(T{0});
      continue;
    }
    int old = live.Find(used - d);
    T v = valueAt[static_cast<size_t>(old)];
    live.Add(old, -1);
    valueAt[static_cast<size_t>(t)] = v;
    live.Add(t, 1);
    values.Add(v);
  }
}

template <typename T>
bool ZUNOJTMoveToFrontCodec<T>::Decode(ZUNOJTReader* reader, CDP cdp, int, ZUNODynamicArray<T>& values,
                                       bool keepWordOrder) {
  ZUNODynamicArray<T> literals = ReadCDP2Packet<T>(reader, cdp, PredictorNone, false);
  ZUNODynamicArray<T> symbols =
      ReadCDP2Packet<T>(reader, cdp, PredictorNULL, sizeof(T) == 8 ? true : keepWordOrder);
  MoveToFrontDecode(literals, symbols, values);
  return false;
}

template class ZUNOJTMoveToFrontCodec<int>;
template class ZUNOJTMoveToFrontCodec<int64_t>;
