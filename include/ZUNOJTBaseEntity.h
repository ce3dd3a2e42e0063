// Reference-counted base of every parsed JT element. Created with count 0;
// the last handle deletes it (memory from JTMemoryAlloc).
#pragma once
#include "JTMemory.h"
#include "ZUNOJTExport.h"
#include "ZUNOJTHandles.h"
#include "ZUNOReferenceCount.h"
#include "ZUNOResult.h"

class ZUNOJTReader;

class ZUNOJT_EXPORT ZUNOJTBaseEntity : public ZUNOReferenceCount {
public:
  ZUNOJT_MEMORY_OPERATORS
  explicit ZUNOJTBaseEntity(int objectId = -1) : objectId_(objectId) {}
  ZUNOJTBaseEntity(const ZUNOJTBaseEntity&) = default;  // a copy starts without references
  ~ZUNOJTBaseEntity() override = default;

  virtual int GetObjectType() const { return objectType_; }
  // Base: 0x1000005 (no reader of its own), reads nothing.
  virtual ZUNOResult Read(ZUNOJTReader* reader);

  // 0x1000001 and out untouched while the object ID is negative.
  ZUNOResult GetEntityId(int& out) const;
  int GetObjectId() const { return objectId_; }
  void SetObjectId(int id) { objectId_ = id; }
  void SetObjectType(int type) { objectType_ = type; }

private:
  int objectId_;
  int objectType_ = -1;
};
