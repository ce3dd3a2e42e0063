/*
 * Reads a property as two text records, key then value, each followed by one byte; it owns both
 * records and keeps their text beside them.
 */
#include "ZUNOJTProperty.h"

#include "JTPMIReads.h"

ZUNOJTProperty::~ZUNOJTProperty() {
  delete keyRecord_;
  delete valueRecord_;
}

void ZUNOJTProperty::Read(ZUNOJTReader* reader, int version) {
  (void)version;
  if (!reader) return;
  delete keyRecord_;
  keyRecord_ = jt::pmi::ReadText(reader);
  keyByte_ = reader->ReadByte();
  keyText_ = jt::pmi::TextOf(*keyRecord_);
  delete valueRecord_;
  valueRecord_ = jt::pmi::ReadText(reader);
  valueByte_ = reader->ReadByte();
  valueText_ = jt::pmi::TextOf(*valueRecord_);
}
