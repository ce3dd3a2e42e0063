// One handle template for every reference-counted class of the library. A
// handle keeps one reference while it holds an object; the last one deletes it.
#pragma once
#include "ZUNOReferenceCount.h"

template <typename T>
class ZUNOJTHandle : public ZUNOReferenceHandle {
public:
  ZUNOJTHandle() : ZUNOReferenceHandle(nullptr) {}
  ZUNOJTHandle(T* p) : ZUNOReferenceHandle(p) {}
  ZUNOJTHandle(const ZUNOJTHandle& o) = default;
  ZUNOJTHandle& operator=(const ZUNOJTHandle& o) {
    ZUNOReferenceHandle::operator=(o);
    return *this;
  }
  T* get() const { return static_cast<T*>(GetPointer()); }
  T* operator->() const { return get(); }
  operator T*() const { return get(); }
  bool operator==(const ZUNOJTHandle& o) const { return ZUNOReferenceHandle::operator==(o); }
  bool operator!=(const ZUNOJTHandle& o) const { return ZUNOReferenceHandle::operator!=(o); }
  bool operator<(const ZUNOJTHandle& o) const { return ZUNOReferenceHandle::operator<(o); }
};

#define ZUNOJT_DECLARE_HANDLE(Name, Held)                   \
  class Held;                                               \
  class Name : public ZUNOJTHandle<Held> {                  \
  public:                                                   \
    using ZUNOJTHandle<Held>::ZUNOJTHandle;                 \
    Name() = default;                                       \
    Name(const ZUNOJTHandle<Held>& o) : ZUNOJTHandle<Held>(o) {} \
  };
