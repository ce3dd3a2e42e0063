/*
 * Checks what a document hands back after it is set up: the file handle, the first of two options
 * with one name, and a translation context held by address. It ends with the results of the
 * overridable operations when nothing overrides them.
 */
#include <gtest/gtest.h>

#include "ZUNODocument.h"

TEST(HostDocument, HoldsFileOptionsAndContext) {
  ZUNOReferenceHandle hold(new ZUNODocument());
  ZUNODocument doc;
  EXPECT_FALSE(doc.GetFileHandle().IsValid());
  ZUNOFileHandle file(new ZUNOFile(ZUNOFilePath("some/part.jt")));
  doc.SetFileHandle(file);
  EXPECT_TRUE(doc.GetFileHandle() == file);

  ZUNOOptions options;
  options.Add(ZUNOOption(ZUNOString("LODIdentifier"), 2));
  options.Add(ZUNOOption(ZUNOString("LODIdentifier"), 3));
  doc.SetUserOptions(options);
  ZUNOOption* found = nullptr;
  EXPECT_EQ(doc.GetUserOption(ZUNOString("LODIdentifier"), found), 0u);
  EXPECT_EQ(ZUNOOptionUtils::GetIntValue(found), 2);  // the first of the name
  // The pointer still holds the option found above, so the null check below proves that a failed
  // lookup also resets it.
  EXPECT_NE(doc.GetUserOption(ZUNOString("ImportEdges"), found), 0u);
  EXPECT_EQ(found, nullptr);

  ZUNOConverter context;
  EXPECT_EQ(doc.GetTranslationContext(), nullptr);
  EXPECT_EQ(doc.SetTranslationContext(&context), 0u);
  EXPECT_EQ(doc.GetTranslationContext(), &context);
  EXPECT_EQ(doc.SetTranslationContext(nullptr), 0u);
  EXPECT_EQ(doc.GetTranslationContext(), nullptr);

  // Host defaults of the overridable operations.
  ZUNOString type("untouched");
  // The return code alone tells that no type was given; the caller's string keeps its text.
  EXPECT_EQ(doc.GetType(type), ZUNODocument::kNotProvided);
  EXPECT_EQ(type, ZUNOString("untouched"));
  ZUNOUnit unit = ZUNOUnitMeter;
  EXPECT_EQ(doc.GetUnit(unit), ZUNODocument::kNotProvided);
  EXPECT_EQ(doc.DoLoadHeader(), 0u);
  EXPECT_EQ(doc.DoLoad(), 0u);
  EXPECT_EQ(doc.DoPreProcess(), 0u);
}
