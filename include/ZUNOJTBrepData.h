// One JT B-rep or wireframe segment's data. The holder is filled by exactly one
// of Read or ReadFreeCurve, then given colour, name, layer and segment GUID by
// its callers; the per-file model owns it.
#pragma once
#include <cstdint>

#include "JTMemory.h"
#include "ZUNODynamicArray.h"
#include "ZUNOJTExport.h"
#include "ZUNOJTTypes.h"
#include "ZUNOString.h"

class ZUNOJTReader;

class ZUNOJT_EXPORT ZUNOJTBrepData {
public:
  ZUNOJT_MEMORY_OPERATORS
  ZUNOJTBrepData();
  ~ZUNOJTBrepData();

  // One JT B-Rep element from the reader's position; the dispatch moves the
  // reader to the element's end afterwards.
  void Read(ZUNOJTReader* reader);
  // One Wireframe Rep element; same positioning as Read.
  void ReadFreeCurve(ZUNOJTReader* reader);

  // Each component is the largest finite float while unset.
  const RGBA& GetColor() const { return color_; }
  void SetColor(const RGBA& color) { color_ = color; }
  const ZUNOString& GetName() const { return name_; }
  void SetName(const ZUNOString& name) { name_ = name; }
  int32_t GetLayer() const { return layer_; }
  void SetLayer(int32_t layer) { layer_ = layer; }
  const _GUID& GetSegmentGUID() const { return segmentGuid_; }
  void SetSegmentGUID(const _GUID& guid) { segmentGuid_ = guid; }

  void GetCADTagArrays(ZUNODynamicArray<int>& a1, ZUNODynamicArray<int>& a2, ZUNODynamicArray<int>& a3) const;

private:
  int32_t kind_ = 0;
  RGBA color_;
  ZUNOString name_;
  int32_t layer_ = -1;
  _GUID segmentGuid_{};
  ZUNODynamicArray<int> cadTags1_;
  ZUNODynamicArray<int> cadTags2_;
  ZUNODynamicArray<int> cadTags3_;
};
