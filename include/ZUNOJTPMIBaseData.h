// Common head of every PMI record of the PMI Manager element: identifier,
// PMI version, name string, optional 2D reference frame and text height.
//
// Reads are bounded by the reader: a short record reads as zeros and leaves
// the reader's overrun flag set, which the element reader treats as failure.
#pragma once
#include <cstdint>

#include "JTMemory.h"
#include "ZUNOJTExport.h"
#include "ZUNOJTTypes.h"

class ZUNOJTReader;

class ZUNOJT_EXPORT ZUNOJTPMIBaseData {
public:
  ZUNOJT_MEMORY_OPERATORS
  ZUNOJTPMIBaseData() = default;
  // The frame records are owned: copies are refused.
  ZUNOJTPMIBaseData(const ZUNOJTPMIBaseData&) = delete;
  ZUNOJTPMIBaseData& operator=(const ZUNOJTPMIBaseData&) = delete;
  virtual ~ZUNOJTPMIBaseData();

  // Name string ID, frame flag, the frame when the flag is set, text height,
  // and from version 5 on a trailing flag byte. A null reader reads nothing.
  void ReadPMIBaseData(ZUNOJTReader* reader, int version);

  void SetID(int id) { id_ = id; }
  int GetID() const { return id_; }
  int GetVersion() const { return version_; }
  // Index into the element's string table (-1 when none was read).
  int GetNameStringID() const { return nameStringId_; }
  // Null when the record has no 2D reference frame.
  const CoordF32* GetFrameOrigin() const { return origin_; }
  const CoordF32* GetFrameXAxis() const { return xAxis_; }
  const CoordF32* GetFrameYAxis() const { return yAxis_; }
  float GetTextHeight() const { return textHeight_; }
  void SetTextHeight(float height) { textHeight_ = height; }
  uint8_t GetTrailingFlag() const { return trailingFlag_; }

private:
  void FreeFrame();

  int id_ = -1;
  int version_ = -1;
  int nameStringId_ = -1;
  CoordF32* origin_ = nullptr;
  CoordF32* xAxis_ = nullptr;
  CoordF32* yAxis_ = nullptr;
  float textHeight_ = 0.0f;
  uint8_t trailingFlag_ = 0;
};
