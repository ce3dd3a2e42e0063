// Host hash map with chained slots. Sized from the expected entry count at load
// factor 0.75, as trunc(expected / 0.75) + 1 slots (12 entries -> 17); the slot count
// doubles when an insert would exceed the load factor. Inserting a present key
// keeps the stored value and reports false. Clear returns to the slot count the
// map was created with. Entries are visited in slot order, each slot's in the
// order they were inserted (a rehash keeps that order).
//
// The chains are index links through one array of entries, so an insert
// allocates only when that array grows; a pointer from Lookup stays valid
// until the next insert or removal. The slots are made by the first insert
// (a map that stays empty allocates nothing); until then the slot count is
// the one the map was sized for.
#pragma once
#include <cstddef>
#include <climits>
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
  }

  int GetSize() const { return static_cast<int>(count_); }
  int GetSlotCount() const { return static_cast<int>(heads_.empty() ? initialSlots_ : heads_.size()); }
  bool IsEmpty() const { return count_ == 0; }

  bool Insert(const K& key, const V& value) {
    if (FindEntry(key)) return false;
    MakeSlots();
    if (static_cast<float>(count_ + 1) > load_ * static_cast<float>(heads_.size())) Rehash(heads_.size() * 2);
    Link(SlotOf(key), NewNode(Entry(key, value)));
    return true;
  }
  // The same for values that move (a map that owns its values); a key
  // already present leaves value with the caller.
  bool Insert(const K& key, V&& value) {
    if (FindEntry(key)) return false;
    MakeSlots();
    if (static_cast<float>(count_ + 1) > load_ * static_cast<float>(heads_.size())) Rehash(heads_.size() * 2);
    Link(SlotOf(key), NewNode(Entry(key, std::move(value))));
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
    if (heads_.empty()) return false;
    const size_t slot = SlotOf(key);
    uint32_t previous = kNone;
    for (uint32_t i = heads_[slot]; i != kNone; previous = i, i = nodes_[i].next) {
      if (!eq_(nodes_[i].entry.first, key)) continue;
      const uint32_t next = nodes_[i].next;
      (previous == kNone ? heads_[slot] : nodes_[previous].next) = next;
      if (tails_[slot] == i) tails_[slot] = previous;
      nodes_[i].entry = Entry();  // releases what the entry owned
      free_.push_back(i);
      --count_;
      return true;
    }
    return false;
  }
  void Clear() {
    std::vector<Node>().swap(nodes_);
    std::vector<uint32_t>().swap(free_);
    std::vector<uint32_t>().swap(heads_);
    std::vector<uint32_t>().swap(tails_);
    count_ = 0;
  }
  // Visits every entry (slot order); the callback may modify the value.
  template <typename F>
  void ForEach(F&& f) {
    for (uint32_t head : heads_)
      for (uint32_t i = head; i != kNone; i = nodes_[i].next) f(nodes_[i].entry.first, nodes_[i].entry.second);
  }
  template <typename F>
  void ForEach(F&& f) const {
    for (uint32_t head : heads_)
      for (uint32_t i = head; i != kNone; i = nodes_[i].next) f(nodes_[i].entry.first, nodes_[i].entry.second);
  }

private:
  using Entry = std::pair<K, V>;
  static constexpr uint32_t kNone = UINT32_MAX;
  struct Node {
    Entry entry;
    uint32_t next;
  };
  // The slot count stays below 2^32 (32-bit links): a 32-bit remainder is the same and cheaper.
  size_t SlotOf(const K& key) const { return static_cast<uint32_t>(hash_(key)) % static_cast<uint32_t>(heads_.size()); }
  const Entry* FindEntry(const K& key) const {
    if (heads_.empty()) return nullptr;
    for (uint32_t i = heads_[SlotOf(key)]; i != kNone; i = nodes_[i].next)
      if (eq_(nodes_[i].entry.first, key)) return &nodes_[i].entry;
    return nullptr;
  }
  uint32_t NewNode(Entry&& e) {
    ++count_;
    if (!free_.empty()) {
      const uint32_t i = free_.back();
      free_.pop_back();
      nodes_[i].entry = std::move(e);
      return i;
    }
    nodes_.push_back(Node{std::move(e), kNone});
    return static_cast<uint32_t>(nodes_.size() - 1);
  }
  void MakeSlots() {
    if (!heads_.empty()) return;
    heads_.assign(initialSlots_, kNone);
    tails_.assign(initialSlots_, kNone);
  }
  // Appends node i at the end of the slot's chain.
  void Link(size_t slot, uint32_t i) {
    nodes_[i].next = kNone;
    if (heads_[slot] == kNone)
      heads_[slot] = i;
    else
      nodes_[tails_[slot]].next = i;
    tails_[slot] = i;
  }
  void Rehash(size_t n) {
    std::vector<uint32_t> oldHeads(n, kNone);
    oldHeads.swap(heads_);
    tails_.assign(n, kNone);
    for (uint32_t head : oldHeads)
      for (uint32_t i = head; i != kNone;) {
        const uint32_t next = nodes_[i].next;
        Link(SlotOf(nodes_[i].entry.first), i);
        i = next;
      }
  }

  std::vector<Node> nodes_;
  std::vector<uint32_t> free_;   // removed entries, reused by the next inserts
  std::vector<uint32_t> heads_;  // first entry of each slot's chain
  std::vector<uint32_t> tails_;  // last entry of each slot's chain
  size_t initialSlots_ = 0;
  size_t count_ = 0;
  float load_;
  Hash hash_;
  Equal eq_;
};
