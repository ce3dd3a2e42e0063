// The PMI text conversions over arbitrary text: the bytes are read as
// little-endian UTF-16 units (an odd last byte is dropped). Every output must
// stay within a small multiple of its input.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "PMITextConversions.h"
#include "ZUNOJTFontInfo.h"
#include "ZUNOJTText.h"
#include "ZUNOJTHandles.h"

namespace {
void check(bool ok) {
  if (!ok) std::abort();
}

// Longest output per input unit: a four-unit code "<#17" gives the 18 units
// of "GDT Type not found"; every other rule gives fewer.
constexpr size_t kGrowth = 8;
constexpr size_t kSlack = 32;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  std::u16string units;
  for (size_t i = 0; i + 1 < size; i += 2) units.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  const ZUNOString text(units);
  const size_t n = units.size();
  const size_t bound = kGrowth * n + kSlack;

  int index = -7;
  ParseBracketIndex(text, index);

  ZUNOString glyph("kept");
  PMICharToString(n > 0 ? static_cast<int16_t>(units[0]) : 0, n > 1 ? static_cast<int16_t>(units[1]) : 0, glyph);
  check(glyph.length() == 1 || glyph.toUTF8() == "kept");

  // The symbol rules only act on codes of one to three units.
  for (size_t k = 1; k <= 3 && k <= n; ++k) check(DecodePMISymbolString(text.substring(0, static_cast<int>(k))).length() <= 18);
  check(DecodePMISymbolString(text).length() <= (n > 18 ? n : 18));
  check(DecodeHexUnicodeEscapes(text).length() <= n);
  check(ConvertPMITextMarkup(text).length() <= bound);

  for (bool lineMode : {false, true}) {
    ZUNODynamicArray<ZUNOString> pieces;
    size_t start = 0;
    for (size_t i = 0; i <= n; ++i) {
      if (i == n || units[i] == u'+') {
        pieces.Add(ZUNOString(units.substr(start, i - start)));
        start = i + 1;
      }
    }
    ZUNOString joined;
    JoinPMITextLines(pieces, joined, lineMode);
    check(joined.length() <= bound);
  }

  ZUNOJTTextHandle item(new ZUNOJTText());
  item->AddItemIndexVsString(text, text, ZUNOJTFontInfo());
  item->AddItemIndexVsString(ZUNOString("Text[1]"), text, ZUNOJTFontInfo());
  ZUNOJTTextHandle copy(new ZUNOJTText(*item));
  item = ZUNOJTTextHandle();
  copy->SetStringValue();
  ZUNOString value;
  copy->GetStringValue(value);
  check(value.length() <= 2 * (2 * bound + 1));
  return 0;
}
