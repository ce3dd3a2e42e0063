/*
 * Checks the drawing attributes of an entity and the counting of its pointer type. The first test
 * reads the defaults, then sets colour, layer, index and both texts and expects a copy to carry
 * them. The second follows the reference count through nested scopes, up to 2 and back to 1.
 */
#include <gtest/gtest.h>

#include <cfloat>

#include "ZUNOJTEntity.h"

TEST(Entity, DefaultsColourAndCopy) {
  ZUNOJTEntity e;
  RGBA out{9, 9, 9, 9};
  EXPECT_EQ(e.GetType(), 26);
  EXPECT_EQ(e.GetAssociativeIndex(), -1);
  EXPECT_FALSE(e.GetColor(out));
  EXPECT_EQ(out.red, 9);
  // Starting from "x" shows that the text getters write an empty string, whereas GetColor leaves
  // its output as it was.
  ZUNOString text("x");
  e.GetEntityName(text);
  EXPECT_TRUE(text.isEmpty());
  text = ZUNOString("x");
  e.GetEntityIdString(text);
  EXPECT_TRUE(text.isEmpty());

  e.SetColor(RGBA{0.2f, 0.4f, 0.6f, 1.0f});
  ASSERT_TRUE(e.GetColor(out));
  EXPECT_EQ(out.red, 0.2f);
  EXPECT_EQ(out.green, 0.4f);
  EXPECT_EQ(out.blue, 0.6f);
  EXPECT_EQ(out.alpha, 1.0f);

  e.SetLayer(7);
  e.SetAssociativeIndex(3);
  e.SetEntityName(ZUNOString("curve"));
  e.SetEntityIdString(ZUNOString("id-1"));
  ZUNOJTEntity copy(e);
  RGBA c{};
  ASSERT_TRUE(copy.GetColor(c));
  EXPECT_EQ(c.blue, 0.6f);
  EXPECT_EQ(copy.GetLayer(), 7);
  EXPECT_EQ(copy.GetAssociativeIndex(), 3);
  copy.GetEntityName(text);
  EXPECT_EQ(text, ZUNOString("curve"));
  copy.GetEntityIdString(text);
  EXPECT_EQ(text, ZUNOString("id-1"));

  // Only red is tested for "no colour".
  e.SetColor(RGBA{3.4028235e38f, 0.1f, 0.1f, 1.0f});
  // Red at the largest float marks the colour as unset, although green, blue and alpha hold
  // ordinary values.
  EXPECT_FALSE(e.GetColor(out));
}

TEST(Entity, PointerCountsReferences) {
  ZUNOJTEntityPtr empty;
  EXPECT_EQ(static_cast<ZUNOJTEntity*>(empty), nullptr);
  EXPECT_FALSE(empty.IsValid());

  ZUNOJTEntity* e = new ZUNOJTEntity();
  {
    ZUNOJTEntityPtr a(e);
    EXPECT_EQ(e->GetReferenceCount(), 1);
    {
      ZUNOJTEntityPtr b(a);
      EXPECT_EQ(e->GetReferenceCount(), 2);
      EXPECT_EQ(b->GetType(), 26);
    }
    EXPECT_EQ(e->GetReferenceCount(), 1);
  }
  // The last handle deleted it (ASan reports a leak otherwise).
}
