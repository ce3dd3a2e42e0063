/*
 * Holds an element's length, object type GUID and base type, given to the constructor or read from
 * a stream in that order.
 */
#include "ZUNOJTElementHeader.h"

#include <cstring>

#include "ZUNOJTReader.h"
#include "ZUNOJTResultCodes.h"

ZUNOJTElementHeader::ZUNOJTElementHeader(uint8_t baseType, const _GUID* objectType, int32_t length)
    : ZUNOJTBaseEntity(-1), length_(length), baseType_(baseType) {
  if (objectType)
    objectTypeGuid_ = *objectType;
  else
    std::memset(&objectTypeGuid_, 0, sizeof objectTypeGuid_);
}

ZUNOResult ZUNOJTElementHeader::Read(ZUNOJTReader* reader) {
  if (!reader) return jt::kFailure;
  length_ = reader->ReadInt32();
  objectTypeGuid_ = reader->ReadGuid();
  baseType_ = reader->ReadByte();
  // Below major version 9 no object id is read, and the current one stays.
  if (reader->GetMajorVersion() >= 9) SetObjectId(reader->ReadInt32());
  return jt::kOk;
}
