// Glyphs of the symbol font used by the feature control frame classes.
#pragma once
#include "PMITextConversions.h"
#include "ZUNOString.h"

namespace jtgdt {
// The glyph of a symbol-table cell (row 0..95, column 0 or 1).
inline ZUNOString Symbol(int row, int column) {
  ZUNOString glyph;
  PMICharToString(row, column, glyph);
  return glyph;
}

// Rows of the cells the frames use.
constexpr int kCellSeparatorRow = 92;  // U+25C6, column 0
constexpr int kDiameterRow = 78;       // U+2300, column 0
constexpr int kSquareRow = 79;         // U+25A1, column 0
}  // namespace jtgdt
