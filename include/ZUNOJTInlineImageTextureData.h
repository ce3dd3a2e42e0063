// One texture image stored inline in a texture image element: its format and
// its mipmap levels (one byte vector per level, in file order).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "ZUNOJTExport.h"

class ZUNOJTReader;

class ZUNOJT_EXPORT ZUNOJTInlineImageTextureData {
public:
  using MipMap = std::shared_ptr<std::vector<uint8_t>>;

  ZUNOJTInlineImageTextureData() = default;

  // Nothing for a null reader.
  void ReadImageFormat(ZUNOJTReader* reader);
  // Format, total size and the mipmap levels. A level whose byte count is
  // negative or larger than what remains is refused before anything is
  // allocated; the image keeps the levels before it and the answer is false
  // (the caller reads no further images). True when every level was read.
  bool ReadInlineImage(ZUNOJTReader* reader);

  uint32_t GetPixelFormat() const { return pixelFormat_; }
  uint32_t GetPixelDataType() const { return pixelDataType_; }
  int16_t GetDimensionality() const { return dimensionality_; }
  int16_t GetRowAlignment() const { return rowAlignment_; }
  int16_t GetWidth() const { return width_; }
  int16_t GetHeight() const { return height_; }
  int16_t GetDepth() const { return depth_; }
  int16_t GetNumberOfBorderTexels() const { return borderTexels_; }
  bool IsSharedImage() const { return sharedImage_; }
  uint16_t GetMipMapCount() const { return mipmapCount_; }
  int32_t GetTotalImageSize() const { return totalImageSize_; }
  const std::vector<MipMap>& GetMipMaps() const { return mipmaps_; }

private:
  uint32_t pixelFormat_ = 0;
  uint32_t pixelDataType_ = 0;
  int16_t dimensionality_ = 2;
  int16_t rowAlignment_ = 1;
  int16_t width_ = 1;
  int16_t height_ = 1;
  int16_t depth_ = 1;
  int16_t borderTexels_ = 1;
  bool sharedImage_ = false;
  uint16_t mipmapCount_ = 0;
  int32_t totalImageSize_ = 0;
  std::vector<MipMap> mipmaps_;
};
