// Host map that keeps its entries in insertion order. Inserting a key that is
// already present keeps the first value and reports false. Iteration visits
// the entries in the order they were inserted.
#pragma once
#include <cstddef>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

template <typename K, typename V, typename Hash = std::hash<K>>
class ZUNOInsertionOrderedMap {
public:
  using Entry = std::pair<K, V>;

  bool Insert(const K& key, const V& value) {
    if (index_.count(key)) return false;
    entries_.emplace_back(key, value);
    index_.emplace(key, entries_.size() - 1);
    return true;
  }
  const V* Lookup(const K& key) const {
    const auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  bool Contains(const K& key) const { return index_.count(key) != 0; }
  int GetSize() const { return static_cast<int>(entries_.size()); }
  bool IsEmpty() const { return entries_.empty(); }

  typename std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  typename std::vector<Entry>::const_iterator end() const { return entries_.end(); }

private:
  std::vector<Entry> entries_;
  std::unordered_map<K, size_t, Hash> index_;
};
