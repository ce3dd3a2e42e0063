/*
 * Reads a texture attribute from a JT reader and answers queries about the images stored inside
 * it. The fields are consumed in one fixed order, where the major version and the class version
 * decide which of them are present and how wide they are. Images follow only if the inline flag is
 * set. The per-image getters go through Image, whose null for a bad index becomes 0 or an empty
 * list.
 */
#include "ZUNOJTTextureAttribute.h"

#include <cfloat>

#include "ZUNOJTReader.h"

namespace {
// Fewest bytes an inline image takes: its format (26), total size (4).
constexpr uint64_t kMinInlineImageBytes = 30;
}  // namespace

ZUNOJTTextureAttribute::ZUNOJTTextureAttribute() {
  // Both colours hold FLT_MAX in their four channels until a read replaces them.
  env_.blendColor = RGBA{FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX};
  env_.borderColor = RGBA{FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX};
}

ZUNOJTTextureAttribute::~ZUNOJTTextureAttribute() {
  // The planes and the transform are owned as raw pointers; the images are released by their
  // shared pointers.
  for (PlaneF32*& p : planes_) {
    delete p;
    p = nullptr;
  }
  delete env_.transform;
  env_.transform = nullptr;
}

void ZUNOJTTextureAttribute::ReadTextureAttribute(ZUNOJTReader* reader, int16_t version) {
  if (!reader) return;
  int major = reader->GetMajorVersion();
  textureType_ = reader->ReadInt32();
  env_.borderMode = reader->ReadInt32();
  env_.mipmapMagFilter = reader->ReadInt32();
  env_.mipmapMinFilter = reader->ReadInt32();
  env_.sWrapMode = reader->ReadInt32();
  env_.tWrapMode = reader->ReadInt32();
  env_.rWrapMode = reader->ReadInt32();
  env_.blendType = reader->ReadInt32();
  env_.internalCompressionLevel = reader->ReadInt32();
  reader->ReadRGBA(env_.blendColor);
  reader->ReadRGBA(env_.borderColor);
  // The old transform is deleted first, as are the planes below, so reading into the same object
  // twice does not leak.
  delete env_.transform;
  env_.transform = reader->ReadMx4F32();
  for (int32_t& m : coordGenModes_) m = reader->ReadInt32();
  for (PlaneF32*& p : planes_) {
    delete p;
    p = reader->ReadPlaneF32();
  }
  value1_ = reader->ReadInt32();
  if (major >= 10) value2_ = reader->ReadInt32();
  value3_ = reader->ReadUInt32();
  // The flag takes four bytes in major version 9 with class version 1, and one byte from version
  // 10 on. In other cases nothing is read and the flag keeps its value.
  if (major == 9 && version == 1) inlineImages_ = reader->ReadUInt32() == 1;
  else if (major >= 10) inlineImages_ = reader->ReadByte() == 1;
  imageCount_ = reader->ReadInt32();
  if (!inlineImages_ || imageCount_ <= 0) return;
  // Tested before the loop, so that a refused count builds no images.
  if (!reader->AcceptCount(imageCount_, kMinInlineImageBytes)) return;
  for (int i = 0; i < imageCount_; ++i) {
    auto image = std::make_shared<ZUNOJTInlineImageTextureData>();
    bool complete = image->ReadInlineImage(reader);
    // An incomplete image is still kept, but it ends the loop because the start of the next one is
    // unknown. images_ can therefore be shorter than imageCount_.
    images_.push_back(image);
    if (!complete) break;
  }
}

void ZUNOJTTextureAttribute::GetTextCoordGenMode(int* out, int n) const {
  if (!out || n < 0 || n > 4) return;
  for (int i = 0; i < n; ++i) out[i] = coordGenModes_[i];
}

const ZUNOJTInlineImageTextureData* ZUNOJTTextureAttribute::Image(int i) const {
  // Bounded by the images actually read, not by the count in the file. The pointer stays owned by
  // images_.
  if (i < 0 || i >= static_cast<int>(images_.size())) return nullptr;
  return images_[static_cast<size_t>(i)].get();
}

unsigned int ZUNOJTTextureAttribute::GetPixelFormat(int i) const {
  const auto* im = Image(i);
  return im ? im->GetPixelFormat() : 0;
}
unsigned int ZUNOJTTextureAttribute::GetPixelDataType(int i) const {
  const auto* im = Image(i);
  return im ? im->GetPixelDataType() : 0;
}
int16_t ZUNOJTTextureAttribute::GetDimensionality(int i) const {
  const auto* im = Image(i);
  return im ? im->GetDimensionality() : 0;
}
int16_t ZUNOJTTextureAttribute::GetRowAlignment(int i) const {
  const auto* im = Image(i);
  return im ? im->GetRowAlignment() : 0;
}
int16_t ZUNOJTTextureAttribute::GetWidth(int i) const {
  const auto* im = Image(i);
  return im ? im->GetWidth() : 0;
}
int16_t ZUNOJTTextureAttribute::GetHeight(int i) const {
  const auto* im = Image(i);
  return im ? im->GetHeight() : 0;
}
int16_t ZUNOJTTextureAttribute::GetDepth(int i) const {
  const auto* im = Image(i);
  return im ? im->GetDepth() : 0;
}
int16_t ZUNOJTTextureAttribute::GetNumberOfBorderTexels(int i) const {
  const auto* im = Image(i);
  return im ? im->GetNumberOfBorderTexels() : 0;
}
std::vector<ZUNOJTInlineImageTextureData::MipMap> ZUNOJTTextureAttribute::GetMipMaps(int i) const {
  const auto* im = Image(i);
  return im ? im->GetMipMaps() : std::vector<ZUNOJTInlineImageTextureData::MipMap>();
}
