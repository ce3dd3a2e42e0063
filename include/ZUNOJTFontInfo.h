// Font record of a PMI text or text item: a plain value. Every real value is
// kept as a 32-bit float; the colour is three doubles (red, green, blue).
#pragma once
#include "ZUNODynamicArray.h"
#include "ZUNOJTExport.h"
#include "ZUNOString.h"

class ZUNOJT_EXPORT ZUNOJTFontInfo {
public:
  // "Courier", fixed pitch, height 3.5, no styles, ratio, space, aspect and
  // line factors 1, slant 0, text block width -1, colour (0, 0, 0).
  ZUNOJTFontInfo();

  // Stores every argument (doubles narrowed to float; the text block width
  // is kept). The colour takes the first three components of colour; a
  // shorter array gives 0.0 for the missing ones.
  void SetFontInfo(int type, const ZUNOString& name, bool fixedPitch, double height, bool bold, bool italic,
                   bool underline, bool strikeThrough, bool overline, double ratio, double slant,
                   double horizontalSpaceFactor, double aspectRatio, double lineSpaceFactor,
                   const ZUNODynamicArray<double>& colour);

  void GetFontName(ZUNOString& name) const { name = name_; }
  bool IsFixedPitch() const { return fixedPitch_; }
  bool IsBold() const { return bold_; }
  bool IsItalic() const { return italic_; }
  bool IsUnderline() const { return underline_; }
  bool IsStrikeThrough() const { return strikeThrough_; }
  bool IsOverline() const { return overline_; }
  float GetRatio() const { return ratio_; }

  float GetHeight() const { return height_; }
  void SetHeight(double height) { height_ = static_cast<float>(height); }
  float GetSlant() const { return slant_; }
  void SetSlant(double slant) { slant_ = static_cast<float>(slant); }
  float GetHorizontalSpaceFactor() const { return horizontalSpaceFactor_; }
  void SetHorizontalSpaceFactor(double factor) { horizontalSpaceFactor_ = static_cast<float>(factor); }
  float GetAspectRatio() const { return aspectRatio_; }
  void SetAspectRatio(double ratio) { aspectRatio_ = static_cast<float>(ratio); }
  float GetLineSpaceFactor() const { return lineSpaceFactor_; }
  void SetLineSpaceFactor(double factor) { lineSpaceFactor_ = static_cast<float>(factor); }
  float GetTxtBlkWidth() const { return txtBlkWidth_; }
  void SetTxtBlkWidth(double width) { txtBlkWidth_ = static_cast<float>(width); }

  // colour := a copy of the record's colour.
  void GetFColor(ZUNODynamicArray<double>& colour) const { colour = colour_; }
  void SetFColor(const ZUNODynamicArray<double>& colour) { colour_ = colour; }

private:
  int type_ = 0;
  ZUNOString name_;
  bool fixedPitch_ = true;
  float height_ = 3.5f;
  bool bold_ = false;
  bool italic_ = false;
  bool underline_ = false;
  bool strikeThrough_ = false;
  bool overline_ = false;
  float ratio_ = 1.0f;
  float slant_ = 0.0f;
  float horizontalSpaceFactor_ = 1.0f;
  float aspectRatio_ = 1.0f;
  float lineSpaceFactor_ = 1.0f;
  float txtBlkWidth_ = -1.0f;
  ZUNODynamicArray<double> colour_;
};
