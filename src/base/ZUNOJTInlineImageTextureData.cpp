/*
 * Reads a texture image stored inside a JT element: first the fixed format fields, then one byte
 * block for each mipmap level. The level count read by the first step drives the loop of the
 * second.
 */
#include "ZUNOJTInlineImageTextureData.h"

#include "ZUNOJTReader.h"

void ZUNOJTInlineImageTextureData::ReadImageFormat(ZUNOJTReader* reader) {
  if (!reader) return;
  pixelFormat_ = reader->ReadUInt32();
  pixelDataType_ = reader->ReadUInt32();
  dimensionality_ = static_cast<int16_t>(reader->ReadUInt16());
  rowAlignment_ = static_cast<int16_t>(reader->ReadUInt16());
  width_ = static_cast<int16_t>(reader->ReadUInt16());
  height_ = static_cast<int16_t>(reader->ReadUInt16());
  depth_ = static_cast<int16_t>(reader->ReadUInt16());
  borderTexels_ = static_cast<int16_t>(reader->ReadUInt16());
  sharedImage_ = reader->ReadUInt32() == 1;
  mipmapCount_ = reader->ReadUInt16();
}

// False means a null reader or a refused count; levels read before a refused one stay in mipmaps_.
bool ZUNOJTInlineImageTextureData::ReadInlineImage(ZUNOJTReader* reader) {
  if (!reader) return false;
  ReadImageFormat(reader);
  totalImageSize_ = reader->ReadInt32();
  // The count is taken as signed, so 0xFFFF becomes -1 and no level is read.
  int levels = static_cast<int16_t>(mipmapCount_);
  // Every level holds at least its byte count.
  if (levels > 0 && !reader->AcceptCount(levels, 4)) return false;
  for (int i = 0; i < levels; ++i) {
    int32_t n = reader->ReadInt32();
    // The byte count comes from the file, so it is checked before memory is taken for it.
    if (!reader->AcceptCount(n, 1)) return false;
    auto level = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(n), 0);
    reader->ReadBytesMemCpy(n, level->data());
    mipmaps_.push_back(level);
  }
  return true;
}
