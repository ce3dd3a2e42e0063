// Host growable array: room for 4 values at start. Indexing is checked by the
// caller; Get() is bounded.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

// Wraps std::vector behind int sizes and indexes. Growth can move the storage, so pointers,
// references and iterators taken earlier hold only until the next call that reallocates.
template <typename T>
class ZUNODynamicArray {
public:
  static constexpr int kInitialCapacity = 4;
  ZUNODynamicArray() { v_.reserve(kInitialCapacity); }
  // The number is room, not size: ZUNODynamicArray<int>(5) is empty, while
  // ZUNODynamicArray<int>{5} picks the list constructor and holds one value, 5.
  explicit ZUNODynamicArray(int reserve) { if (reserve > 0) v_.reserve(static_cast<size_t>(reserve)); }
  ZUNODynamicArray(std::initializer_list<T> init) : v_(init) {}

  int GetSize() const { return static_cast<int>(v_.size()); }
  int GetCapacity() const { return static_cast<int>(v_.capacity()); }
  bool IsEmpty() const { return v_.empty(); }
  void Add(const T& value) { v_.push_back(value); }
  void Add(T&& value) { v_.push_back(std::move(value)); }
  void Append(const ZUNODynamicArray& other) { v_.insert(v_.end(), other.v_.begin(), other.v_.end()); }
  // Later values move down one place, so a caller removing inside a forward loop must not advance
  // past the same index.
  bool RemoveAt(int index) {
    if (index < 0 || index >= GetSize()) return false;
    v_.erase(v_.begin() + index);
    return true;
  }
  void Clear() { v_.clear(); }
  void Reserve(int n) { if (n > 0) v_.reserve(static_cast<size_t>(n)); }
  // New places get value-initialized elements, zero for numbers; a negative n empties the array.
  // Shrinking keeps the capacity.
  void Resize(int n) { v_.resize(n > 0 ? static_cast<size_t>(n) : 0); }
  // Bounded access: false and out untouched for an index outside the array.
  bool Get(int index, T& out) const {
    if (index < 0 || index >= GetSize()) return false;
    out = v_[static_cast<size_t>(index)];
    return true;
  }
  T& operator[](int index) { return v_[static_cast<size_t>(index)]; }
  const T& operator[](int index) const { return v_[static_cast<size_t>(index)]; }
  T* GetData() { return v_.data(); }
  const T* GetData() const { return v_.data(); }

  typename std::vector<T>::iterator begin() { return v_.begin(); }
  typename std::vector<T>::iterator end() { return v_.end(); }
  typename std::vector<T>::const_iterator begin() const { return v_.begin(); }
  typename std::vector<T>::const_iterator end() const { return v_.end(); }
  std::vector<T>& std() { return v_; }
  const std::vector<T>& std() const { return v_; }

  bool operator==(const ZUNODynamicArray& o) const { return v_ == o.v_; }

private:
  std::vector<T> v_;
};

// std::vector<bool> packs its bits and hands out proxies, so the bool array
// keeps one real bool per entry: indexing yields bool& and GetData() a bool*.
template <>
class ZUNODynamicArray<bool> {
public:
  static constexpr int kInitialCapacity = 4;
  ZUNODynamicArray() { Reserve(kInitialCapacity); }
  // Zero or a negative number allocates nothing, since Reserve returns early; the first Add then
  // makes the storage.
  explicit ZUNODynamicArray(int reserve) { Reserve(reserve); }
  ZUNODynamicArray(std::initializer_list<bool> init) {
    Reserve(static_cast<int>(init.size()));
    for (bool b : init) Add(b);
  }
  // The member initializers have already set a null pointer and zero sizes, which the assignment
  // needs before it reads capacity_.
  ZUNODynamicArray(const ZUNODynamicArray& o) { *this = o; }
  // Swapping with the fresh empty state leaves the source empty, with no storage.
  ZUNODynamicArray(ZUNODynamicArray&& o) noexcept { swap(o); }
  ZUNODynamicArray& operator=(const ZUNODynamicArray& o) {
    if (this == &o) return *this;
    // Emptying first means that a growing Reserve copies none of the old values. Storage that is
    // already large enough is reused.
    Clear();
    Reserve(o.size_);
    for (int i = 0; i < o.size_; ++i) data_[i] = o.data_[i];
    size_ = o.size_;
    return *this;
  }
  ZUNODynamicArray& operator=(ZUNODynamicArray&& o) noexcept {
    // The source receives this array's old storage and values, and its destructor releases them
    // later.
    swap(o);
    return *this;
  }
  ~ZUNODynamicArray() { delete[] data_; }

  int GetSize() const { return size_; }
  int GetCapacity() const { return capacity_; }
  bool IsEmpty() const { return size_ == 0; }
  void Add(bool value) {
    // Doubling keeps the copying cost per added value low on average. From the default 4 the
    // capacity goes to 8, 16, 32; the floor of 8 also covers capacity 0, which doubling alone
    // would never raise.
    if (size_ == capacity_) Reserve(capacity_ < 8 ? 8 : capacity_ * 2);
    data_[size_++] = value;
  }
  void Append(const ZUNODynamicArray& other) {
    // Reserving before reading other.data_ matters when an array is appended to itself: the
    // pointer is then already the new one, and size_ stays fixed until the loop ends.
    Reserve(size_ + other.size_);
    for (int i = 0; i < other.size_; ++i) data_[size_ + i] = other.data_[i];
    size_ += other.size_;
  }
  bool RemoveAt(int index) {
    if (index < 0 || index >= size_) return false;
    for (int i = index + 1; i < size_; ++i) data_[i - 1] = data_[i];
    --size_;
    return true;
  }
  void Clear() { size_ = 0; }
  // Only ever grows, and to exactly n. The new block is allocated before the old one is deleted,
  // so a failed allocation leaves the array as it was.
  void Reserve(int n) {
    if (n <= capacity_) return;
    bool* grown = new bool[static_cast<size_t>(n)];
    const int keep = size_ < n ? size_ : n;  // always size_; spelled out for the optimizer
    for (int i = 0; i < keep; ++i) grown[i] = data_[i];
    delete[] data_;
    data_ = grown;
    capacity_ = n;
  }
  void Resize(int n) {
    if (n < 0) n = 0;
    // Growing to at least double avoids a reallocation on each small step: from capacity 4,
    // Resize(5) reserves 8 and Resize(20) reserves 20.
    if (n > capacity_) Reserve(n > 2 * capacity_ ? n : 2 * capacity_);
    // Places past size_ may be uninitialized or hold values left by Clear, RemoveAt or a shrink,
    // so each one is set before it becomes visible.
    for (int i = size_; i < n; ++i) data_[i] = false;
    size_ = n;
  }
  bool Get(int index, bool& out) const {
    if (index < 0 || index >= size_) return false;
    out = data_[index];
    return true;
  }
  bool& operator[](int index) { return data_[index]; }
  const bool& operator[](int index) const { return data_[index]; }
  // An empty array gives null even when it has room reserved.
  bool* GetData() { return size_ > 0 ? data_ : nullptr; }
  const bool* GetData() const { return size_ > 0 ? data_ : nullptr; }

  bool* begin() { return data_; }
  bool* end() { return data_ + size_; }
  const bool* begin() const { return data_; }
  const bool* end() const { return data_ + size_; }

  bool operator==(const ZUNODynamicArray& o) const {
    if (size_ != o.size_) return false;
    for (int i = 0; i < size_; ++i)
      if (data_[i] != o.data_[i]) return false;
    return true;
  }

private:
  void swap(ZUNODynamicArray& o) noexcept {
    std::swap(data_, o.data_);
    std::swap(size_, o.size_);
    std::swap(capacity_, o.capacity_);
  }
  // Owned block of capacity_ entries, of which the first size_ are valid; null while capacity_ is
  // 0.
  bool* data_ = nullptr;
  int size_ = 0;
  int capacity_ = 0;
};
