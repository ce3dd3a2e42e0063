// Host user properties: a named, typed value and a named container of them,
// both reference counted and held through handles.
#pragma once
#include "ZUNODynamicArray.h"
#include "ZUNOReferenceCount.h"
#include "ZUNOResult.h"
#include "ZUNOString.h"

class ZUNOProperty : public ZUNOReferenceCount {
public:
  // Value types: 1 text, 2 integer, 3 float, 5 date.
  ZUNOProperty(const ZUNOString& name, int valueType, const ZUNOString& value)
      : name_(name), value_(value), type_(valueType) {}
  ZUNOResult GetData(ZUNOString& name, ZUNOString& value, int& valueType) const {
    name = name_;
    value = value_;
    valueType = type_;
    return 0;
  }

private:
  ZUNOString name_;
  ZUNOString value_;
  int type_;
};
using ZUNOPropertyHandle = ZUNOTypedHandle<ZUNOProperty>;

class ZUNOPropertyContainer : public ZUNOReferenceCount {
public:
  ZUNOPropertyContainer(const ZUNODynamicArray<ZUNOPropertyHandle>& properties, const ZUNOString& name)
      : properties_(properties), name_(name) {}
  ZUNOString GetPropertyName() const { return name_; }
  int GetNumberOfUserProperties() const { return properties_.GetSize(); }
  // 1 and out untouched for an index outside the list.
  ZUNOResult GetIthUserProperties(int index, ZUNOPropertyHandle& out) const {
    return properties_.Get(index, out) ? 0 : 1;
  }

private:
  ZUNODynamicArray<ZUNOPropertyHandle> properties_;
  ZUNOString name_;
};
using ZUNOPropertyContainerHandle = ZUNOTypedHandle<ZUNOPropertyContainer>;
