// One item of a ZUNOJTText: its text and font, copies of what was added.
#pragma once
#include "ZUNOJTFontInfo.h"
#include "ZUNOString.h"

struct ZUNOJTTextItem {
  ZUNOString text;
  ZUNOJTFontInfo font;
};
