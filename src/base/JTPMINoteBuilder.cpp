// Note builder: the properties of a note entity (types 256, 562, 565, 569,
// 581) become the note's display, arrow and text lines.
#include <cmath>
#include <cstdlib>

#include "JTPMIBuilders.h"
#include "PMITextConversions.h"
#include "ZUNOJTAnnotationDisplay.h"
#include "ZUNOJTAnnotationNote.h"
#include "ZUNOJTGenericEntity.h"
#include "ZUNOJTMetaData.h"
#include "ZUNOJTProperty.h"
#include "ZUNOJTVisualArrow.h"
#include "ZUNONumFormatter.h"

namespace {
using jt::pmi::ForEachProperty;
using jt::pmi::KeyIs;
using jt::pmi::ReadNumber;

constexpr uint16_t kNomenclatureNote = 562;
constexpr uint16_t kCoordinateNote = 569;
constexpr uint16_t kOrganisationNote = 581;

// A double holds no more decimal digits than this; a larger file precision
// would only make the zero text huge and the rounding power overflow.
constexpr int kMaxPrecision = 17;
// Below this the rounding power's inverse overflows (0 x inf gives NaN).
constexpr int kMinPrecision = -308;

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// The pair at position i..i+1; 0 when it is missing or not two hexadecimal digits.
float HexPair(const ZUNOString& text, size_t i) {
  if (i + 1 >= text.length()) return 0.0f;
  const int hi = HexDigit(text.charAt(i)), lo = HexDigit(text.charAt(i + 1));
  if (hi < 0 || lo < 0) return 0.0f;
  return static_cast<float>(hi * 16 + lo);
}

// text[i+1 .. j) where i is the last "Item[" of key and j the last "]" after
// it; false when there is no such "]".
bool ItemIndexText(const ZUNOString& key, ZUNOString& out) {
  static const ZUNOString kItem("Item[");
  const int i = key.lastIndexOf(kItem, 0);
  const int j = key.lastIndexOf(ZUNOString("]"), i + 5);
  if (j <= i) return false;
  out = key.substring(i + 5, j);
  return true;
}

// Text list entries taken as (text, index text) pairs, a trailing single entry
// ignored; the pair's key is m / 2 for the index m when that is at most the
// number of pairs (and -1 for m = -1 when minusOneKeeps). An index that is not
// an integer drops the pair. The first text for a key stays.
void AddPairs(const ZUNODynamicArray<ZUNOString>& list, bool minusOneKeeps, std::map<int, ZUNOString>& texts) {
  const int pairs = list.GetSize() / 2;
  for (int p = 0; p < pairs; ++p) {
    static const ZUNOStrToNumFormatter parser("C");
    int32_t m = 0;
    if (!parser.FormatStrToInt32_t(list[2 * p + 1], m)) continue;
    if (minusOneKeeps && m == -1) {
      texts.emplace(-1, list[2 * p]);
    } else if (m / 2 <= pairs) {
      texts.emplace(m / 2, list[2 * p]);
    }
  }
}

// Pieces of text between line feeds; a line feed at the end gives no empty
// last piece, two in a row an empty one.
std::vector<ZUNOString> AddressLines(const ZUNOString& text) {
  std::vector<ZUNOString> lines;
  int start = 0;
  const int n = static_cast<int>(text.length());
  for (int i = 0; i < n; ++i) {
    if (text.charAt(static_cast<size_t>(i)) != u'\n') continue;
    lines.push_back(text.substring(start, i));
    start = i + 1;
  }
  if (start < n) lines.push_back(text.substring(start, n));
  return lines;
}

// An affix field "prefix;suffix" split at ";" with empty pieces kept: the
// first and the last piece.
void Affixes(const ZUNOString& field, ZUNOString& first, ZUNOString& last) {
  const int open = field.indexOf(ZUNOString(";"));
  if (open < 0) {
    first = last = field;
    return;
  }
  first = field.substring(0, open);
  last = field.substring(field.lastIndexOf(ZUNOString(";")) + 1);
}
}  // namespace

void ZUNOJTMetaData::ReadLeaderProperty(const ZUNOString& key, const ZUNOString& value, LeaderValues& leader) {
  ZUNOStringTokenizer tokens(key, ZUNOString("."));
  ZUNOString first, last;
  if (tokens.GetToken(0, first) != 0 || tokens.GetToken(tokens.CountTokens() - 1, last) != 0) return;
  int slot = 0;
  ParseBracketIndex(first, slot);
  const bool inSlot = slot == 0 || slot == 1;
  if (last == ZUNOString("arrowAngle")) {
    if (inSlot) ReadNumber(value, leader.angle[slot]);
  } else if (last == ZUNOString("arrowLength")) {
    if (inSlot) ReadNumber(value, leader.length[slot]);
  } else if (last == ZUNOString("arrowType")) {
    if (inSlot) ReadNumber(value, leader.type[slot]);
  } else if (last == ZUNOString("arrowPlacement")) {
    if (inSlot) ReadNumber(value, leader.placement[slot]);
  } else if (last == ZUNOString("stubLength")) {
    ReadNumber(value, leader.stubLength);
  } else if (last == ZUNOString("stubDirection")) {
    ReadNumber(value, leader.stubDirection);
  } else if (last == ZUNOString("terminator")) {
    GetZUNOPoint3DFromString(value, leader.terminator);
  }
}

bool ZUNOJTMetaData::ReadTextProperty(const ZUNOString& key, const ZUNOString& value, TextKeys& keys) {
  if (key.endsWith(ZUNOString(".origin"))) {
    GetZUNOPoint3DFromString(value, keys.origin);
  } else if (key.endsWith(ZUNOString(".xaxis"))) {
    GetZUNOPoint3DFromString(value, keys.xAxis);
  } else if (key.endsWith(ZUNOString(".zaxis"))) {
    GetZUNOPoint3DFromString(value, keys.zAxis);
  } else if (KeyIs(key, "textOrigin") && !value.isEmpty()) {
    GetZUNOPoint3DFromString(value, keys.textOrigin);
  } else if (key.endsWith(ZUNOString("textDirection"))) {
    GetZUNOPoint3DFromString(value, keys.textDirection);
  } else if (KeyIs(key, "lineFactor")) {
    ReadNumber(value, keys.lineFactor);
  } else if (KeyIs(key, "font")) {
    keys.font = value;
  } else if (KeyIs(key, "textColour")) {
    ReadTextColour(value, keys.colour);
  } else {
    return false;
  }
  return true;
}

void ZUNOJTMetaData::ReadTextColour(const ZUNOString& value, RGBA& colour) {
  colour.alpha = HexPair(value, 2);
  colour.blue = HexPair(value, 4);
  colour.green = HexPair(value, 6);
  colour.red = HexPair(value, 8);
}

ZUNOPoint3D ZUNOJTMetaData::SetDisplayFromKeys(ZUNOJTGenericEntity* entity, ZUNOJTAnnotation* annotation,
                                               TextKeys& text, ZUNOPoint3D& terminator) {
  ZUNOPoint3D leaderHead;
  entity->GetLeaderHeadPoint(leaderHead);
  ZUNOJTAnnotationDisplayHandle display;
  ProcessDisplayInformation(display, text.origin, text.textOrigin, text.xAxis, text.zAxis, leaderHead, terminator,
                            entity);
  annotation->SetAnnotationDisplay(display);
  return leaderHead;
}

void ZUNOJTMetaData::AddLeaderArrow(ZUNOJTAnnotation* annotation, const LeaderValues& leader) {
  ZUNOJTVisualArrowHandle arrow(new ZUNOJTVisualArrow(leader.type[0], static_cast<float>(leader.angle[0]),
                                                      ZUNOPoint3D(), leader.length[0], leader.placement[0]));
  arrow->SetLeaderEndPt(leader.terminator);
  annotation->AddArrowHeadData(arrow);
}

namespace {
using AffixField = ZUNOString ZUNOJTMetaData::CoordinateNote::*;
using IncludeFlag = int ZUNOJTMetaData::CoordinateNote::*;

struct Affix {
  const char* prefix;
  const char* suffix;
  AffixField field;
};
const Affix kAffixes[] = {
    {"labelPrefix", "labelSuffix", &ZUNOJTMetaData::CoordinateNote::label},
    {"levelPrefix", "levelSuffix", &ZUNOJTMetaData::CoordinateNote::level},
    {"iPrefix", "iSuffix", &ZUNOJTMetaData::CoordinateNote::i},
    {"jPrefix", "jSuffix", &ZUNOJTMetaData::CoordinateNote::j},
    {"kPrefix", "kSuffix", &ZUNOJTMetaData::CoordinateNote::k},
    {"xPrefix", "xSuffix", &ZUNOJTMetaData::CoordinateNote::x},
    {"yPrefix", "ySuffix", &ZUNOJTMetaData::CoordinateNote::y},
    {"zPrefix", "zSuffix", &ZUNOJTMetaData::CoordinateNote::z},
};

struct Include {
  const char* key;
  IncludeFlag flag;
};
const Include kIncludes[] = {
    {"includeX", &ZUNOJTMetaData::CoordinateNote::includeX},
    {"includeY", &ZUNOJTMetaData::CoordinateNote::includeY},
    {"includeZ", &ZUNOJTMetaData::CoordinateNote::includeZ},
    {"includeI", &ZUNOJTMetaData::CoordinateNote::includeI},
    {"includeJ", &ZUNOJTMetaData::CoordinateNote::includeJ},
    {"includeK", &ZUNOJTMetaData::CoordinateNote::includeK},
    {"includeLevel", &ZUNOJTMetaData::CoordinateNote::includeLevel},
    {"includeLabel", &ZUNOJTMetaData::CoordinateNote::includeLabel},
};

// Values of one note entity while its properties are read.
struct NoteValues {
  ZUNOJTMetaData::TextKeys text;
  double spaceFactor = 0.0, textHeight = 0.0;
  ZUNOString description, identifier, revision;
  int precision = 0;
  ZUNOJTMetaData::LeaderValues leader;
  ZUNOString companyName, site, companyAddress, cageCode;
  ZUNODynamicArray<ZUNOString> textList, nomenclatureList;
  ZUNOJTMetaData::CoordinateNote coordinates;
};

// A ".string" text item of the first text block ("Text[0]..."): its display
// text and item index text go to the text or nomenclature list. A value
// "<Rhead!body>..." gives head, "-1" and body.
void AddTextItem(const ZUNOString& key, const ZUNOString& value, NoteValues& note) {
  if (!key.endsWith(ZUNOString(".string")) || KeyIs(value, "/n")) return;
  const char16_t block = key.charAt(5);
  if (block >= u'1' && block <= u'9') return;
  ZUNOString index;
  const bool hasIndex = ItemIndexText(key, index);
  ZUNODynamicArray<ZUNOString>* list = &note.textList;
  if (key.startsWith(ZUNOString("Nomenclature"))) {
    list = &note.nomenclatureList;
    list->Add(ConvertPMITextMarkup(value));
  } else {
    const int close = value.indexOf(ZUNOString(">"));
    ZUNOString inner;
    if (value.startsWith(ZUNOString("<R")) && close > 0) inner = value.substring(2, close);
    const int bang = inner.indexOf(ZUNOString("!"));
    if (bang >= 0) {
      list->Add(ConvertPMITextMarkup(inner.substring(0, bang)));
      list->Add(ZUNOString("-1"));
      list->Add(ConvertPMITextMarkup(inner.substring(bang + 1)));
    } else {
      list->Add(ConvertPMITextMarkup(value));
    }
  }
  if (hasIndex) list->Add(index);
}
// The note's own keys (after the leader and text keys).
void ReadNoteProperty(const ZUNOString& k, const ZUNOString& v, NoteValues& n) {
  if (KeyIs(k, "spaceFactor")) {
    ReadNumber(v, n.spaceFactor);
  } else if (KeyIs(k, "Description")) {
    n.description = v;
  } else if (KeyIs(k, "identifier")) {
    n.identifier = v;
  } else if (KeyIs(k, "revision")) {
    n.revision = v;
  } else if (KeyIs(k, "textHeight")) {
    ReadNumber(v, n.textHeight);
  } else if (KeyIs(k, "precision")) {
    ReadNumber(v, n.precision);
  } else if (KeyIs(k, "Company Name") || KeyIs(k, "Organisation.name")) {
    n.companyName = v;
  } else if (KeyIs(k, "Site") || KeyIs(k, "Site.name")) {
    if (!v.isEmpty()) n.site = v;
  } else if (KeyIs(k, "Company Address") || KeyIs(k, "Organisation.Address.web")) {
    n.companyAddress = v;
  } else if (KeyIs(k, "CAGE code") || KeyIs(k, "Organisation.cageCode")) {
    n.cageCode = v;
  } else {
    // A prefix replaces its field, so a suffix read before it is lost.
    for (const Affix& a : kAffixes) {
      if (KeyIs(k, a.prefix)) n.coordinates.*a.field = v + ZUNOString(";");
      if (KeyIs(k, a.suffix)) n.coordinates.*a.field = n.coordinates.*a.field + ZUNOString(";") + v;
    }
    for (const Include& i : kIncludes)
      if (KeyIs(k, i.key)) ReadNumber(v, n.coordinates.*i.flag);
  }
}
}  // namespace

void ZUNOJTMetaData::ProcessPMINote(ZUNOJTGenericEntity*& entity) {
  BuildAnnotation(entity, jt::pmi::MakeAnnotation<ZUNOJTAnnotationNote, ZUNOJTAnnotation::kNote>,
                  &ZUNOJTMetaData::ProcessProperties);
}

void ZUNOJTMetaData::ProcessProperties(ZUNOJTGenericEntity*& entity, ZUNOJTAnnotation*& annotation) {
  if (!entity || !annotation) return;
  NoteValues n;
  ForEachProperty(*entity, [&](const ZUNOString& k, const ZUNOString& v) {
    AddTextItem(k, v, n);

    // Only a "Leader[" key can pass more than one test of the key chain.
    if (k.startsWith(ZUNOString("Leader["))) {
      ReadLeaderProperty(k, v, n.leader);
    } else if (!ReadTextProperty(k, v, n.text)) {
      ReadNoteProperty(k, v, n);
    }
  });

  SetDisplayFromKeys(entity, annotation, n.text, n.leader.terminator);
  AddLeaderArrow(annotation, n.leader);

  std::map<int, ZUNOString> texts;
  AddPairs(n.textList, true, texts);
  if (texts.empty()) {
    if (n.description.startsWith(ZUNOString("String"))) {
      texts.emplace(0, ZUNOString("String"));
    } else if (n.description.startsWith(ZUNOString("Number"))) {
      texts.emplace(0, ZUNOString("Number"));
    } else if (n.description.startsWith(ZUNOString("Integer"))) {
      texts.emplace(0, ZUNOString("Integer"));
    } else if (n.description.startsWith(ZUNOString("URL"))) {
      texts.emplace(0, ZUNOString("URL Note"));
      for (const ZUNOString& s : stringTable_) {
        if (!s.startsWith(ZUNOString("www."))) continue;
        texts.emplace(1, s);
        break;
      }
    }
  }
  const uint16_t type = entity->GetEntityType();
  if (type == kNomenclatureNote) {
    AddPairs(n.nomenclatureList, false, texts);
    texts.emplace(-1, n.identifier + ZUNOString("(") + n.revision + ZUNOString(")"));
  }
  if (type == kOrganisationNote) {
    texts.emplace(0, n.companyName);
    texts.emplace(1, n.site);
    int key = 2;
    for (const ZUNOString& line : AddressLines(n.companyAddress)) texts.emplace(key++, line);
    texts.emplace(key, n.cageCode);
  }
  if (type == kCoordinateNote) ProcessCoordinateNoteText(n.coordinates, n.precision, n.leader.terminator, texts);

  if (annotation->GetAnnotationType() == ZUNOJTAnnotation::kNote) {
    if (auto* note = dynamic_cast<ZUNOJTAnnotationNote*>(annotation)) {
      note->SetTextArray(texts);
      note->SetTextAttributes(n.text.textOrigin, n.text.textDirection, n.spaceFactor, n.text.colour, n.text.font,
                              n.text.lineFactor);
      note->SetTextHeight(static_cast<float>(n.textHeight));
    }
  }
  CreateAndAddToAnnotationView(annotation);
}

void ZUNOJTMetaData::ProcessCoordinateNoteText(CoordinateNote& note, int precision, ZUNOPoint3D& point,
                                               std::map<int, ZUNOString>& texts) {
  if (precision > kMaxPrecision) precision = kMaxPrecision;
  if (precision < kMinPrecision) precision = kMinPrecision;
  ZUNOString zero("0");
  if (precision >= 1) zero += ZUNOString("." + std::string(static_cast<size_t>(precision), '0'));
  const ZUNONumFormatter formatter("C");
  const double scale = std::pow(10.0, precision), unscale = std::pow(10.0, -precision);
  const auto rounded = [&](double c) { return std::round(c * scale) * unscale; };

  // Each included part: its line replaces the affix field and enters the map.
  const auto add = [&](int flag, ZUNOString& field, const ZUNOString& value, int key) {
    if (flag <= 0) return;
    ZUNOString first, last;
    Affixes(field, first, last);
    field = first + value + last;
    texts.emplace(key, field);
  };
  if (note.includeX > 0) point.Set(rounded(point.GetX()), point.GetY(), point.GetZ());
  add(note.includeX, note.x, formatter.FormatDouble(point.GetX()), 0);
  if (note.includeY > 0) point.Set(point.GetX(), rounded(point.GetY()), point.GetZ());
  add(note.includeY, note.y, formatter.FormatDouble(point.GetY()), 1);
  if (note.includeZ > 0) point.Set(point.GetX(), point.GetY(), rounded(point.GetZ()));
  add(note.includeZ, note.z, formatter.FormatDouble(point.GetZ()), 2);
  const ZUNOString blankZero = ZUNOString(" ") + zero;
  add(note.includeI, note.i, blankZero, 3);
  add(note.includeJ, note.j, blankZero, 4);
  add(note.includeK, note.k, blankZero, 5);
  add(note.includeLabel, note.label, ZUNOString(), 6);
  add(note.includeLevel, note.level, ZUNOString(), 7);
}
