// Host growable array: room for 4 values at start. Indexing is checked by the
// caller; Get() is bounded.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

template <typename T>
class ZUNODynamicArray {
public:
  static constexpr int kInitialCapacity = 4;
  ZUNODynamicArray() { v_.reserve(kInitialCapacity); }
  explicit ZUNODynamicArray(int reserve) { if (reserve > 0) v_.reserve(static_cast<size_t>(reserve)); }
  ZUNODynamicArray(std::initializer_list<T> init) : v_(init) {}

  int GetSize() const { return static_cast<int>(v_.size()); }
  int GetCapacity() const { return static_cast<int>(v_.capacity()); }
  bool IsEmpty() const { return v_.empty(); }
  void Add(const T& value) { v_.push_back(value); }
  void Add(T&& value) { v_.push_back(std::move(value)); }
  void Append(const ZUNODynamicArray& other) { v_.insert(v_.end(), other.v_.begin(), other.v_.end()); }
  bool RemoveAt(int index) {
    if (index < 0 || index >= GetSize()) return false;
    v_.erase(v_.begin() + index);
    return true;
  }
  void Clear() { v_.clear(); }
  void Reserve(int n) { if (n > 0) v_.reserve(static_cast<size_t>(n)); }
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
