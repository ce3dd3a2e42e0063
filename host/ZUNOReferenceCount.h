// Host reference counting: objects start at count 0; the last handle deletes.
#pragma once
#include "ZUNOString.h"

class ZUNOReferenceCount {
public:
  ZUNOReferenceCount() = default;
  ZUNOReferenceCount(const ZUNOReferenceCount&) : count_(0) {}
  ZUNOReferenceCount& operator=(const ZUNOReferenceCount&) { return *this; }
  virtual ~ZUNOReferenceCount() = default;

  virtual void RaiseReference() { ++count_; }
  virtual void LowerReference() {
    if (--count_ <= 0) delete this;
  }
  virtual ZUNOString GetName() const { return ZUNOString("ZUNOReferenceCount"); }
  int GetReferenceCount() const { return count_; }

private:
  int count_ = 0;
};

class ZUNOReferenceHandle {
public:
  ZUNOReferenceHandle(ZUNOReferenceCount* p = nullptr) : p_(p) { if (p_) p_->RaiseReference(); }
  ZUNOReferenceHandle(const ZUNOReferenceHandle& o) : p_(o.p_) { if (p_) p_->RaiseReference(); }
  virtual ~ZUNOReferenceHandle() { if (p_) p_->LowerReference(); }
  ZUNOReferenceHandle& operator=(const ZUNOReferenceHandle& o) {
    if (o.p_) o.p_->RaiseReference();  // raise first: self-assignment keeps the object
    if (p_) p_->LowerReference();
    p_ = o.p_;
    return *this;
  }
  virtual bool IsValid() const { return p_ != nullptr; }
  bool operator==(const ZUNOReferenceHandle& o) const { return p_ == o.p_; }
  bool operator!=(const ZUNOReferenceHandle& o) const { return p_ != o.p_; }
  bool operator<(const ZUNOReferenceHandle& o) const { return p_ < o.p_; }

protected:
  ZUNOReferenceCount* GetPointer() const { return p_; }

private:
  ZUNOReferenceCount* p_;
};

// Counted reference of one host class (T derives from ZUNOReferenceCount).
template <typename T>
class ZUNOTypedHandle : public ZUNOReferenceHandle {
public:
  ZUNOTypedHandle(T* p = nullptr) : ZUNOReferenceHandle(p) {}
  T* get() const { return static_cast<T*>(GetPointer()); }
  T* operator->() const { return get(); }
};

// The same, also converting to the object pointer (the host's array handles).
template <typename T>
class ZUNOCountedHandle : public ZUNOTypedHandle<T> {
public:
  ZUNOCountedHandle(T* p = nullptr) : ZUNOTypedHandle<T>(p) {}
  operator T*() const { return this->get(); }
};
