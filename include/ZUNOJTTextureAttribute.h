// The texture of a texture image attribute: environment (wrap modes, filters,
// blending, border colour, texture matrix), coordinate generation and the
// inline images. Shared with the shape-attribute collections it is handed to;
// its getters serve the host's visualization exporters.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "ZUNOJTExport.h"
#include "ZUNOJTInlineImageTextureData.h"
#include "ZUNOJTTypes.h"
#include "ZUNOString.h"

class ZUNOJTReader;

class ZUNOJT_EXPORT ZUNOJTTextureAttribute {
public:
  ZUNOJTTextureAttribute();
  // Owns its texture matrix and reference planes: not copyable.
  ZUNOJTTextureAttribute(const ZUNOJTTextureAttribute&) = delete;
  ZUNOJTTextureAttribute& operator=(const ZUNOJTTextureAttribute&) = delete;
  ~ZUNOJTTextureAttribute();

  // version: the element's version field (JT 9 reads the inline-image flag
  // only for version 1). Nothing for a null reader.
  void ReadTextureAttribute(ZUNOJTReader* reader, int16_t version);

  int GetTextureType() const { return textureType_; }
  int GetBlendType() const { return env_.blendType; }
  int GetMipmapMinificationFilter() const { return env_.mipmapMinFilter; }
  int GetSDimenWrapMode() const { return env_.sWrapMode; }
  int GetTDimenWrapMode() const { return env_.tWrapMode; }
  RGBA GetBorderColor() const { return env_.borderColor; }
  RGBA GetBlendColor() const { return env_.blendColor; }
  // Kept by the texture; null when none was read.
  Mx4F32* GetTextureTransformation() const { return env_.transform; }
  // Copies the first n modes into out; nothing for n outside 0..4 or a null out.
  void GetTextCoordGenMode(int* out, int n) const;
  // Reference plane i (0..3), kept by the texture; null when none.
  const PlaneF32* GetReferencePlane(int i) const { return i >= 0 && i < 4 ? planes_[i] : nullptr; }
  bool GetInlineImageStorage() const { return inlineImages_; }
  int GetImageCount() const { return imageCount_; }
  int GetNumberOfInlineImages() const { return static_cast<int>(images_.size()); }
  ZUNOString GetTextureName() const { return name_; }
  void SetTextureName(const ZUNOString& name) { name_ = name; }

  // Per inline image i; an index outside the images gives 0 (the empty list
  // for GetMipMaps).
  unsigned int GetPixelFormat(int i) const;
  unsigned int GetPixelDataType(int i) const;
  int16_t GetDimensionality(int i) const;
  int16_t GetRowAlignment(int i) const;
  int16_t GetWidth(int i) const;
  int16_t GetHeight(int i) const;
  int16_t GetDepth(int i) const;
  int16_t GetNumberOfBorderTexels(int i) const;
  std::vector<ZUNOJTInlineImageTextureData::MipMap> GetMipMaps(int i) const;

private:
  struct Environment {
    int32_t borderMode = 0;
    int32_t mipmapMagFilter = 0;
    int32_t mipmapMinFilter = 0;
    int32_t sWrapMode = 0;
    int32_t tWrapMode = 0;
    int32_t rWrapMode = 0;
    int32_t blendType = 0;
    int32_t internalCompressionLevel = 0;
    RGBA blendColor;
    RGBA borderColor;
    Mx4F32* transform = nullptr;
  };
  const ZUNOJTInlineImageTextureData* Image(int i) const;

  int32_t textureType_ = 0;
  Environment env_;
  int32_t coordGenModes_[4] = {0, 0, 0, 0};
  PlaneF32* planes_[4] = {nullptr, nullptr, nullptr, nullptr};
  int32_t value1_ = 0;
  int32_t value2_ = 0;  // from JT 10
  uint32_t value3_ = 0;
  bool inlineImages_ = false;
  int32_t imageCount_ = 0;
  std::vector<std::shared_ptr<ZUNOJTInlineImageTextureData>> images_;
  ZUNOString name_;
};
