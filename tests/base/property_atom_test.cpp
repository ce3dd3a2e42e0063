#include <gtest/gtest.h>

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

TEST(PropertyAtom, NullReaderLeavesAtomAsConstructed) {
  ZUNOJTIntegerPropertyAtomData a;
  a.ReadIntegerPropertyData(nullptr);
  EXPECT_EQ(a.GetObjectId(), -1);
  EXPECT_EQ(a.GetAtomType(), 2);
}
