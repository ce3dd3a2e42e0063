/*
 * Reads a PMI entity made of 2D data, a property list and a few trailing integers, then answers
 * lookups by key in that list. The entity owns the property objects and deletes them.
 */
#include "ZUNOJTGenericEntity.h"

#include "JTPMIReads.h"
#include "ZUNOJTPMIPolyline.h"
#include "ZUNOJTProperty.h"
#include "ZUNOJTResultCodes.h"

ZUNOJTGenericEntity::~ZUNOJTGenericEntity() {
  for (ZUNOJTProperty* p : properties_) delete p;
}

void ZUNOJTGenericEntity::Read(ZUNOJTReader* reader, int version) {
  if (!reader) return;
  ReadPMI2DData(reader, version);
  jt::pmi::ReadProperties(reader, version, properties_);
  firstValue32_ = reader->ReadInt32();
  secondValue32_ = reader->ReadInt32();
  entityType_ = reader->ReadUInt16();
  secondValue16_ = reader->ReadUInt16();
  // From version 7 on another 16-bit value follows; it is read only to move the reader past it.
  if (version >= 7) reader->ReadUInt16();
}

void ZUNOJTGenericEntity::GetPropertyAt(int index, ZUNOJTProperty*& property) const {
  properties_.Get(index, property);
}

// The first match wins when a key occurs twice, and value is left untouched when none matches.
ZUNOResult ZUNOJTGenericEntity::GetProperty(const ZUNOString& key, ZUNOString& value) const {
  for (const ZUNOJTProperty* p : properties_)
    if (p && p->GetKeyText() == key) {
      value = p->GetValueText();
      return jt::kOk;
    }
  return jt::kFailure;
}

void ZUNOJTGenericEntity::GetLeaderHeadPoint(ZUNOPoint3D& point) const {
  if (polyline_) polyline_->GetVertexAt(0, point);
}

bool ZUNOJTGenericEntity::IsTrue(const ZUNOString& key) const {
  static const ZUNOString kTrue("true");
  ZUNOString value;
  // A missing key and a text other than "true" both count as false.
  return GetProperty(key, value).IsSuccess() && value == kTrue;
}

bool ZUNOJTGenericEntity::IsBasic() const { return IsTrue(ZUNOString("Basic")); }
bool ZUNOJTGenericEntity::IsReference() const { return IsTrue(ZUNOString("Reference")); }
bool ZUNOJTGenericEntity::IsTolerence() const { return IsTrue(ZUNOString("Tolerence")); }
