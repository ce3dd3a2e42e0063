// Host hash list: a set that keeps insertion order; duplicates are not added.
#pragma once
#include <unordered_set>
#include <vector>

// A hash set decides membership while a vector keeps the order of first insertion. Each element is
// stored in both, so Add and Clear must change them together.
template <typename T>
class ZUNOHashList {
public:
  bool Add(const T& value) {
    // The set insert doubles as the duplicate test.
    if (!index_.insert(value).second) return false;
    items_.push_back(value);
    return true;
  }
  bool Contains(const T& value) const { return index_.count(value) != 0; }
  int GetSize() const { return static_cast<int>(items_.size()); }
  // The index must lie between 0 and GetSize() - 1.
  const T& operator[](int i) const { return items_[static_cast<size_t>(i)]; }
  void Clear() { items_.clear(); index_.clear(); }
  typename std::vector<T>::const_iterator begin() const { return items_.begin(); }
  typename std::vector<T>::const_iterator end() const { return items_.end(); }

private:
  std::vector<T> items_;
  std::unordered_set<T> index_;
};
