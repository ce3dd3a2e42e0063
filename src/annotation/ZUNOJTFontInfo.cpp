/*
 * Bundles the properties of a font, starting as black Courier until SetFontInfo replaces the whole
 * set in one call.
 */
#include "ZUNOJTFontInfo.h"

namespace {
constexpr int kColourComponents = 3;  // red, green, blue
}

ZUNOJTFontInfo::ZUNOJTFontInfo() : name_("Courier"), colour_{0.0, 0.0, 0.0} {}

void ZUNOJTFontInfo::SetFontInfo(int type, const ZUNOString& name, bool fixedPitch, double height, bool bold,
                                 bool italic, bool underline, bool strikeThrough, bool overline, double ratio,
                                 double slant, double horizontalSpaceFactor, double aspectRatio,
                                 double lineSpaceFactor, const ZUNODynamicArray<double>& colour) {
  type_ = type;
  name_ = name;
  fixedPitch_ = fixedPitch;
  // The measures arrive as double but are kept as float, so digits beyond float precision are
  // lost.
  height_ = static_cast<float>(height);
  bold_ = bold;
  italic_ = italic;
  underline_ = underline;
  strikeThrough_ = strikeThrough;
  overline_ = overline;
  ratio_ = static_cast<float>(ratio);
  slant_ = static_cast<float>(slant);
  horizontalSpaceFactor_ = static_cast<float>(horizontalSpaceFactor);
  aspectRatio_ = static_cast<float>(aspectRatio);
  lineSpaceFactor_ = static_cast<float>(lineSpaceFactor);
  ZUNODynamicArray<double> rgb(kColourComponents);
  // Stores exactly three components whatever the input size: missing ones become 0.0 and extra
  // ones are ignored, so {0.5} turns into {0.5, 0.0, 0.0}.
  for (int i = 0; i < kColourComponents; ++i) rgb.Add(i < colour.GetSize() ? colour[i] : 0.0);
  colour_ = rgb;
}
