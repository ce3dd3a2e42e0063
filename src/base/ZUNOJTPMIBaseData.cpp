/*
 * Reads the leading fields of a PMI record and owns its optional frame.
 */
#include "ZUNOJTPMIBaseData.h"

#include "ZUNOJTReader.h"

ZUNOJTPMIBaseData::~ZUNOJTPMIBaseData() { FreeFrame(); }

void ZUNOJTPMIBaseData::FreeFrame() {
  delete origin_;
  delete xAxis_;
  delete yAxis_;
  origin_ = xAxis_ = yAxis_ = nullptr;
}

void ZUNOJTPMIBaseData::ReadPMIBaseData(ZUNOJTReader* reader, int version) {
  if (!reader) return;
  version_ = version;
  nameStringId_ = reader->ReadInt32();
  // Freed before the presence byte is tested, so a record without a frame cannot keep the previous
  // one.
  FreeFrame();
  if (reader->ReadByte() != 0) {
    origin_ = reader->ReadCoordF32();
    xAxis_ = reader->ReadCoordF32();
    yAxis_ = reader->ReadCoordF32();
  }
  textHeight_ = reader->ReadSingle();
  // Up to version 4 the byte is not in the stream.
  if (version > 4) trailingFlag_ = reader->ReadByte();
}
