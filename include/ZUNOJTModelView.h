// One model view of the PMI Manager element: direction, coordinates, a few
// values and its properties. The identifier is not in the stream: the
// element reader sets it (list position, or a CAD tag value).
#pragma once
#include <cstdint>

#include "JTMemory.h"
#include "ZUNODynamicArray.h"
#include "ZUNOJTExport.h"
#include "ZUNOJTTypes.h"

class ZUNOJTReader;
class ZUNOJTProperty;

class ZUNOJT_EXPORT ZUNOJTModelView {
public:
  ZUNOJT_MEMORY_OPERATORS
  ZUNOJTModelView() = default;
  // Owns its records and properties: copies are refused.
  ZUNOJTModelView(const ZUNOJTModelView&) = delete;
  ZUNOJTModelView& operator=(const ZUNOJTModelView&) = delete;
  ~ZUNOJTModelView();

  // Direction, F32, three coordinates, two F32, four I32, I32 property count
  // and the properties (read with the version). A null reader reads nothing.
  void Read(ZUNOJTReader* reader, int version);

  void SetID(int id) { id_ = id; }
  int GetID() const { return id_; }
  int GetPropertyCount() const { return properties_.GetSize(); }
  // Null until a record was read.
  const DirF32* GetDirection() const { return direction_; }

private:
  void FreeRecords();

  int id_ = -1;
  DirF32* direction_ = nullptr;
  float value1_ = 0.0f;
  CoordF32* coordinates_[3] = {nullptr, nullptr, nullptr};
  float value2_ = 0.0f;
  float value3_ = 0.0f;
  int32_t integers_[4] = {0, 0, 0, 0};
  ZUNODynamicArray<ZUNOJTProperty*> properties_;
};
