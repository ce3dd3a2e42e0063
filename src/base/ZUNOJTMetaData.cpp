#include "ZUNOJTMetaData.h"

#include "ZUNOJTConstants.h"
#include "ZUNOJTReader.h"

ZUNOJTMetaData::ZUNOJTMetaData() = default;
ZUNOJTMetaData::~ZUNOJTMetaData() = default;

void ZUNOJTMetaData::ReadConcreteMetaData(ZUNOJTReader* reader, _GUID& guid) {
  if (reader && jt::GetSwitches().dumpJTData > 0) reader->DumpBuffer();
  elementGuid_ = guid;
}

void ZUNOJTMetaData::ReadConcreteUserPropertyMetaData(ZUNOJTReader* reader, _GUID& guid) {
  (void)reader;
  elementGuid_ = guid;
}

int ZUNOJTMetaData::GetPMIEntsCount() {
  return notes_.GetSize() + surfaceFinishes_.GetSize() + featureControlFrames_.GetSize() + dimensions_.GetSize() +
         datums_.GetSize() + datumTargets_.GetSize();
}

void ZUNOJTMetaData::GetOwnerPointAt(int& index, ZUNOPoint3D& point) const {
  if (index >= 0 && index < GetOwnerPointsCount()) point = ownerPoints_[static_cast<size_t>(index)];
}
