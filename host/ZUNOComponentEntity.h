// Host component entity: one occurrence of the product structure with its
// colour, the definition it belongs to and its instance chain. The
// definition and instances are untyped pointers the host does not own.
#pragma once
#include <vector>

#include "ZUNOReferenceCount.h"

class ZUNOComponentEntity : public ZUNOReferenceCount {
public:
  ZUNOComponentEntity() = default;

  void SetColorRGBA(float red, float green, float blue, float alpha) {
    color_[0] = red;
    color_[1] = green;
    color_[2] = blue;
    color_[3] = alpha;
    hasColor_ = true;
  }
  // False and out untouched while no colour was set.
  bool GetColorRGBA(float out[4]) const {
    if (!hasColor_) return false;
    for (int i = 0; i < 4; ++i) out[i] = color_[i];
    return true;
  }
  void SetOwnerComponentDefinition(void* definition) { definition_ = definition; }
  void* GetOwnerComponentDefinition() const { return definition_; }
  void AddComponentInstance(void* instance) { instances_.push_back(instance); }
  const std::vector<void*>& GetComponentInstances() const { return instances_; }

  ZUNOString GetName() const override { return ZUNOString("ZUNOComponentEntity"); }

private:
  float color_[4] = {0, 0, 0, 0};
  bool hasColor_ = false;
  void* definition_ = nullptr;
  std::vector<void*> instances_;
};

class ZUNOComponentEntityHandle : public ZUNOTypedHandle<ZUNOComponentEntity> {
public:
  using ZUNOTypedHandle<ZUNOComponentEntity>::ZUNOTypedHandle;
  bool operator==(const ZUNOComponentEntityHandle& o) const { return ZUNOReferenceHandle::operator==(o); }
  bool operator!=(const ZUNOComponentEntityHandle& o) const { return ZUNOReferenceHandle::operator!=(o); }
};
