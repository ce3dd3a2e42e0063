/*
 * Fills one texture attribute object by two routes: after the base attribute data and a class
 * version read here, or directly with a version the caller already has.
 */
#include "ZUNOJTTextureImageAttributeData.h"

#include "ZUNOJTReader.h"
#include "ZUNOJTVersionFields.h"

ZUNOJTTextureImageAttributeData::ZUNOJTTextureImageAttributeData()
    : ZUNOJTBaseAttributeData(jt::kAttrTextureImage), texture_(std::make_shared<ZUNOJTTextureAttribute>()) {}

void ZUNOJTTextureImageAttributeData::ReadTextureImageAttributeData(ZUNOJTReader* reader) {
  if (!reader) return;
  ReadBaseAttributeData(reader);
  int16_t version = jt::ReadClassVersion(reader);
  if (texture_) texture_->ReadTextureAttribute(reader, version);
  // Consumed from version 10.5 on, so the reader ends past it.
  if (jt::IsVersionAtLeast(reader, 10, 5)) reader->ReadInt32();  // reserved
}

void ZUNOJTTextureImageAttributeData::ReadTextureVer1Data(ZUNOJTReader* reader, const int16_t& version) {
  if (texture_) texture_->ReadTextureAttribute(reader, version);
}
