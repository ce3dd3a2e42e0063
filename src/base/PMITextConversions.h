// Conversions of PMI display strings: symbol-font codes, ISO 10303-21
// encoded Unicode runs ("\X2\...\X0\") and the text markup of PMI
// properties. Shared by the annotation classes and the PMI property
// builders; no state.
//
// Every function takes any UTF-16 text from a file: none reads outside its
// input, and each output is at most a small multiple of its input's length.
#pragma once
#include "ZUNODynamicArray.h"
#include "ZUNOString.h"

// The index of a key token such as "Leader[2]": the text between the first
// "[" and the last character. index is left unchanged when the text has no
// "[" followed by something, or when that is not a 32-bit decimal integer.
void ParseBracketIndex(const ZUNOString& text, int& index);

// out := the one-unit glyph of symbol row (0..95, standing for the character
// row + 32) in column 0 or 1. Any other row or column leaves out unchanged.
void PMICharToString(int row, int column, ZUNOString& out);

// The glyph of a symbol code ("n", "#11", "$2", "#D!2", ...). Codes without a
// rule come back unchanged; a three-character "?1?" code whose last
// character has no rule gives "GDT Type not found".
ZUNOString DecodePMISymbolString(const ZUNOString& code);

// Replaces each "\X2\" ... "\X0\" run by the UTF-16 units of its groups of
// four hexadecimal digits. A run that is not made of such groups is copied
// through with its markers; a "\X2\" without a closing marker is dropped.
ZUNOString DecodeHexUnicodeEscapes(const ZUNOString& text);

// Appends the markup pieces to out: "|" separators between pieces become
// U+25C6 (except straight after a line break), and each "<code" inside a
// piece is replaced by its glyph.
void JoinPMITextLines(ZUNODynamicArray<ZUNOString>& pieces, ZUNOString& out, bool lineMode);

// The display text of a PMI markup string.
ZUNOString ConvertPMITextMarkup(const ZUNOString& text);
