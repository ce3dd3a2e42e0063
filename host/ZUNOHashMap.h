// Host hash map with chained slots. Sized from the expected entry count at load
// factor 0.75, as trunc(expected / 0.75) + 1 slots (12 entries -> 17); the slot count
// doubles when an insert would exceed the load factor. Inserting a present key
// keeps the stored value and reports false. Clear returns to the slot count the
// map was created with.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace zuno_detail {
template <typename K>
struct DefaultHash {
  uint32_t operator()(const K& k) const { return static_cast<uint32_t>(std::hash<K>()(k)); }
};
}  // namespace zuno_detail

template <typename K, typename V, typename Hash = zuno_detail::DefaultHash<K>,
          typename Equal = std::equal_to<K>>
class ZUNOHashMap {
public:
  explicit ZUNOHashMap(int expected = 12, float loadFactor = 0.75f) : load_(loadFactor) {
    if (expected < 1) expected = 1;
    // The host sizes a table as trunc(expected / load factor) + 1: 12 entries give 17 slots.
    initialSlots_ = static_cast<size_t>(static_cast<double>(expected) / load_) + 1;
    slots_.resize(initialSlots_);
  }

  int GetSize() const { return static_cast<int>(count_); }
  int GetSlotCount() const { return static_cast<int>(slots_.size()); }
  bool IsEmpty() const { return count_ == 0; }

  bool Insert(const K& key, const V& value) {
    if (FindEntry(key)) return false;
    if (static_cast<float>(count_ + 1) > load_ * static_cast<float>(slots_.size())) Rehash(slots_.size() * 2);
    slots_[SlotOf(key)].emplace_back(key, value);
    ++count_;
    return true;
  }
  // The same for values that move (a map that owns its values); a key
  // already present leaves value with the caller.
  bool Insert(const K& key, V&& value) {
    if (FindEntry(key)) return false;
    if (static_cast<float>(count_ + 1) > load_ * static_cast<float>(slots_.size())) Rehash(slots_.size() * 2);
    slots_[SlotOf(key)].emplace_back(key, std::move(value));
    ++count_;
    return true;
  }
  bool Find(const K& key, V& out) const {
    const Entry* e = FindEntry(key);
    if (!e) return false;
    out = e->second;
    return true;
  }
  V* Lookup(const K& key) {
    Entry* e = const_cast<Entry*>(FindEntry(key));
    return e ? &e->second : nullptr;
  }
  const V* Lookup(const K& key) const {
    const Entry* e = FindEntry(key);
    return e ? &e->second : nullptr;
  }
  bool Contains(const K& key) const { return FindEntry(key) != nullptr; }
  bool Remove(const K& key) {
    auto& chain = slots_[SlotOf(key)];
    for (size_t i = 0; i < chain.size(); ++i)
      if (eq_(chain[i].first, key)) {
        chain.erase(chain.begin() + static_cast<std::ptrdiff_t>(i));
        --count_;
        return true;
      }
    return false;
  }
  void Clear() {
    std::vector<std::vector<Entry>> fresh(initialSlots_);
    slots_.swap(fresh);
    count_ = 0;
  }
  // Visits every entry (slot order); the callback may modify the value.
  template <typename F>
  void ForEach(F&& f) {
    for (auto& c : slots_)
      for (auto& e : c) f(e.first, e.second);
  }
  template <typename F>
  void ForEach(F&& f) const {
    for (const auto& c : slots_)
      for (const auto& e : c) f(e.first, e.second);
  }

private:
  using Entry = std::pair<K, V>;
  size_t SlotOf(const K& key) const { return static_cast<size_t>(hash_(key)) % slots_.size(); }
  const Entry* FindEntry(const K& key) const {
    const auto& chain = slots_[SlotOf(key)];
    for (const auto& e : chain)
      if (eq_(e.first, key)) return &e;
    return nullptr;
  }
  void Rehash(size_t n) {
    std::vector<std::vector<Entry>> old;
    old.swap(slots_);
    slots_.resize(n);
    for (auto& c : old)
      for (auto& e : c) slots_[SlotOf(e.first)].push_back(std::move(e));
  }

  std::vector<std::vector<Entry>> slots_;
  size_t initialSlots_ = 0;
  size_t count_ = 0;
  float load_;
  Hash hash_;
  Equal eq_;
};
