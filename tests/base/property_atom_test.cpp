#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "JTArena.h"
#include "SceneGraphElements.h"
#include "ZUNOJTIntegerPropertyAtomData.h"
#include "ZUNOJTStringPropertyAtomData.h"

namespace {
ZUNOJTStringPropertyAtomData* ReadString(const std::u16string& value, ZUNOJTStringPropertyAtomData& atom) {
  JTVersion v{10, 0, "JT10"};
  ByteWriter w;
  BaseAtom(w, v, 0);
  ClassVersion(w, v);
  w.mbstring(value);
  auto r = MemReader(w, v);
  atom.ReadStringPropertyData(r.get());
  return &atom;
}
}  // namespace

TEST(StringAtom, TrimmedName) {
  struct Case { const char16_t* value; const char* trimmed; } cases[] = {
      {u"bolt.part;1", "bolt"},  {u"wheel.asm;2", "wheel"}, {u"a.part.asm", "a.part"},
      {u"bolt", "bolt"},         // neither suffix: the whole value
      {u"", ""},                 {u"x.asm.asm", "x.asm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.trimmed);
    ZUNOJTStringPropertyAtomData atom;
    ReadString(c.value, atom);
    ZUNOString out("untouched");
    atom.GetTrimmedName(out);
    EXPECT_EQ(out, ZUNOString(c.trimmed));
  }
}

TEST(StringAtom, NoRecordLeavesTrimmedNameUntouched) {
  ZUNOJTStringPropertyAtomData atom;
  ZUNOString out("keep");
  atom.GetTrimmedName(out);
  EXPECT_EQ(out, ZUNOString("keep"));
  atom.ReadStringPropertyData(nullptr);
  atom.GetTrimmedName(out);
  EXPECT_EQ(out, ZUNOString("keep"));
  EXPECT_TRUE(atom.GetValue().isEmpty());
}

TEST(StringAtom, EqualAndCopyOwnsItsRecord) {
  auto* atom = new ZUNOJTStringPropertyAtomData();
  ReadString(u"JT_PROP_NAME", *atom);
  EXPECT_TRUE(atom->Equal(ZUNOString("JT_PROP_NAME")));
  EXPECT_FALSE(atom->Equal(ZUNOString("jt_prop_name")));
  ZUNOJTStringPropertyAtomData copy(*atom);
  EXPECT_NE(copy.GetCharacterRecord(), atom->GetCharacterRecord());
  delete atom;  // the copy's record must survive (ASan)
  ASSERT_NE(copy.GetCharacterRecord(), nullptr);
  EXPECT_EQ(copy.GetCharacterRecord()->count, 12);
  EXPECT_EQ(copy.GetCharacterRecord()->units[0], u'J');
  EXPECT_TRUE(copy.Equal(ZUNOString("JT_PROP_NAME")));
}

// A string atom read into an arena holds the same record and text as one
// that owns them: the record as stored, the text up to the first 0 unit, and
// a count the data cannot hold gives an empty record with the reader
// exhausted.
TEST(StringAtom, ReadInAnArenaAsOnTheHeap) {
  const JTVersion v{10, 0, "JT10"};
  struct Case {
    const char* name;
    std::u16string units;  // what the record holds
    int32_t count;         // the count written; -1: units.size()
    std::u16string text;
    int recordCount;
  } cases[] = {
      {"plain", u"wheel.asm;2", -1, u"wheel.asm;2", 11},
      {"empty", u"", -1, u"", 0},
      {"zero inside", std::u16string(u"ab\0cd", 5), -1, u"ab", 5},
      {"zero first", std::u16string(u"\0x", 2), -1, u"", 2},
      {"long", std::u16string(3000, u'q'), -1, std::u16string(3000, u'q'), 3000},
      {"count beyond the data", u"ab", 1000, u"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ByteWriter w;
    BaseAtom(w, v, 0);
    ClassVersion(w, v);
    w.i32(c.count < 0 ? static_cast<int32_t>(c.units.size()) : c.count);
    for (char16_t u : c.units) w.u16(static_cast<uint16_t>(u));
    jt::Arena arena;
    for (jt::Arena* in : {static_cast<jt::Arena*>(nullptr), &arena}) {
      SCOPED_TRACE(in ? "arena" : "heap");
      ZUNOJTStringPropertyAtomData atom;
      auto r = MemReader(w, v);
      atom.ReadStringPropertyData(r.get(), in);
      EXPECT_EQ(r->HasOverrun(), c.count >= 0);
      EXPECT_EQ(atom.GetValue(), ZUNOString(c.text));
      EXPECT_TRUE(atom.Equal(ZUNOString(c.text)));
      ASSERT_NE(atom.GetCharacterRecord(), nullptr);
      ASSERT_EQ(atom.GetCharacterRecord()->count, c.recordCount);
      for (int i = 0; i < c.recordCount; ++i) EXPECT_EQ(atom.GetCharacterRecord()->units[i], c.units[i]);
    }
  }
}

// An atom read in an arena keeps a text set later there too, so it can go
// with the arena without its destructor (as the scene graph releases its
// atoms; ASan reports a leak otherwise); its copies own their record and
// text and survive the arena.
TEST(StringAtom, ArenaAtomKeepsSetTextsThereAndCopiesOwnTheirs) {
  std::unique_ptr<ZUNOJTStringPropertyAtomData> copy, renamed;
  {
    jt::Arena arena;
    ZUNOJTStringPropertyAtomData* atom = arena.Make<ZUNOJTStringPropertyAtomData>();
    const JTVersion v{10, 0, "JT10"};
    ByteWriter w;
    BaseAtom(w, v, 0);
    ClassVersion(w, v);
    w.mbstring(u"LODLabel 2");
    auto r = MemReader(w, v);
    atom->ReadStringPropertyData(r.get(), &arena);
    struct Prefix { const char* text; bool starts; } prefixes[] = {
        {"LODLabel", true}, {"", true}, {"LODLabel 2", true}, {"LODLabel 23", false}, {"lod", false}};
    for (const Prefix& p : prefixes) EXPECT_EQ(atom->StartsWith(ZUNOString(p.text)), p.starts) << p.text;
    EXPECT_FALSE(atom->Equal(ZUNOString("LODLabel")));
    copy = std::make_unique<ZUNOJTStringPropertyAtomData>(*atom);
    atom->SetValue(ZUNOString("Millimeters and more"));
    EXPECT_EQ(atom->GetValue(), ZUNOString("Millimeters and more"));
    atom->SetValue(ZUNOString("Millimeters and more"));  // replaced again: the earlier text stays in the arena
    renamed = std::make_unique<ZUNOJTStringPropertyAtomData>(*atom);
  }
  EXPECT_EQ(copy->GetValue(), ZUNOString("LODLabel 2"));
  ASSERT_NE(copy->GetCharacterRecord(), nullptr);
  EXPECT_EQ(copy->GetCharacterRecord()->count, 10);
  EXPECT_EQ(renamed->GetValue(), ZUNOString("Millimeters and more"));
  ZUNOString trimmed;
  renamed->GetTrimmedName(trimmed);
  EXPECT_EQ(trimmed, ZUNOString("Millimeters and more"));  // trimming reads the text set, not the record
}

TEST(PropertyAtom, NullReaderLeavesAtomAsConstructed) {
  ZUNOJTIntegerPropertyAtomData a;
  a.ReadIntegerPropertyData(nullptr);
  EXPECT_EQ(a.GetObjectId(), -1);
  EXPECT_EQ(a.GetAtomType(), 2);
}
