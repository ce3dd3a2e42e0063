// One association of the PMI Manager element: a source and a destination
// word (index in bits 0-11, type in bits 24-30, CAD-tag flag in bit 31), a
// reason and a string identifier.
#pragma once
#include <cstdint>

#include "JTMemory.h"
#include "ZUNOJTExport.h"

class ZUNOJTReader;

class ZUNOJT_EXPORT ZUNOJTAssociation {
public:
  ZUNOJT_MEMORY_OPERATORS
  ZUNOJTAssociation() = default;

  // Source word, an uninterpreted I32, reason, destination word, string ID.
  // A null reader reads nothing.
  void Read(ZUNOJTReader* reader);

  int GetSourceWord() const { return sourceWord_; }
  int GetSourceIndex() const { return sourceIndex_; }
  int GetSourceType() const { return sourceType_; }
  int GetSourceCADTagFlag() const { return sourceCADTagFlag_; }
  int GetDestinationWord() const { return destinationWord_; }
  int GetDestinationIndex() const { return destinationIndex_; }
  int GetDestinationType() const { return destinationType_; }
  int GetDestinationCADTagFlag() const { return destinationCADTagFlag_; }
  int GetReason() const { return reason_; }
  int GetValue() const { return value_; }
  int GetStringID() const { return stringId_; }

private:
  int32_t sourceWord_ = 0;
  int32_t sourceIndex_ = 0;
  int32_t sourceType_ = 0;
  int32_t sourceCADTagFlag_ = 0;
  int32_t destinationWord_ = 0;
  int32_t destinationIndex_ = 0;
  int32_t destinationType_ = 0;
  int32_t destinationCADTagFlag_ = 0;
  int32_t reason_ = 0;
  int32_t value_ = 0;
  int32_t stringId_ = 0;
};
