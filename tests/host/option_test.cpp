/*
 * Pins down how options convert between bool and int, how a collection keeps them, and how the
 * option manager registers them by name. Values are read through GetValue or through
 * ZUNOOptionUtils, and both must agree. The manager's objects and its registration log are shared
 * static state, so the manager test clears the log before and after its work.
 */
#include <gtest/gtest.h>

#include "ZUNOConverter.h"
#include "ZUNOOption.h"

TEST(HostOption, ValuesReadAcrossTypes) {
  struct Case { const char* name; ZUNOOption option; bool asBool; int asInt; } cases[] = {
      {"bool true", ZUNOOption(ZUNOString("a"), true), true, 1},
      {"bool false", ZUNOOption(ZUNOString("a"), false), false, 0},
      {"int 2", ZUNOOption(ZUNOString("a"), 2), true, 2},
      {"int 0", ZUNOOption(ZUNOString("a"), 0), false, 0},
      {"int -3", ZUNOOption(ZUNOString("a"), -3), true, -3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts from the opposite of the expected value, so a GetValue that returned 0 without
    // writing would fail.
    bool b = !c.asBool;
    int i = 12345;
    EXPECT_EQ(c.option.GetValue(b), 0u);
    EXPECT_EQ(c.option.GetValue(i), 0u);
    EXPECT_EQ(b, c.asBool);
    EXPECT_EQ(i, c.asInt);
    EXPECT_EQ(ZUNOOptionUtils::GetIntValue(&c.option), c.asInt);
  }
  EXPECT_LT(ZUNOOptionUtils::GetIntValue(nullptr), 0);

  // The option's type is fixed when it is built: setting 7 stores true, which reads back as 1, not
  // 7.
  ZUNOOption flag(ZUNOString("f"), false);
  flag.SetValue(7);  // a bool option stays a bool
  EXPECT_EQ(flag.GetType(), ZUNOOptionType::Bool);
  EXPECT_EQ(ZUNOOptionUtils::GetIntValue(&flag), 1);
}

TEST(HostOption, CollectionEnumeratesEveryOptionInOrder) {
  ZUNOOptions options;
  options.Add(ZUNOOption(ZUNOString("TranslateFreeCurves"), true));
  options.Add(ZUNOOption(ZUNOString("LODIdentifier"), 3));
  options.Add(ZUNOOption(ZUNOString("TranslateFreeCurves"), false));
  // The enumeration runs on a copy, which shows that copying carries over the order and the
  // repeated name too.
  ZUNOOptions copy = options;

  std::vector<std::string> seen;
  ZUNOOption* o = nullptr;
  // Must come before the first GetNext; when the options run out, GetNext ends the loop and leaves
  // the pointer null.
  copy.InitEnumeration();
  while (copy.GetNext(o)) seen.push_back(o->GetName().toUTF8() + "=" + std::to_string(ZUNOOptionUtils::GetIntValue(o)));
  EXPECT_EQ(o, nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"TranslateFreeCurves=1", "LODIdentifier=3", "TranslateFreeCurves=0"}));

  ASSERT_NE(options.Find(ZUNOString("TranslateFreeCurves")), nullptr);
  EXPECT_EQ(ZUNOOptionUtils::GetIntValue(options.Find(ZUNOString("TranslateFreeCurves"))), 1);  // first of the name
  EXPECT_EQ(options.Find(ZUNOString("ImportEdges")), nullptr);

  ZUNOConverter converter;
  // The converter answers null until options have been set, so callers have to check before they
  // use the result.
  EXPECT_EQ(converter.GetUserOptions(), nullptr);
  converter.SetUserOptions(options);
  ASSERT_NE(converter.GetUserOptions(), nullptr);
  EXPECT_EQ(converter.GetUserOptions()->GetCount(), 3);
}

TEST(HostOptionManager, RegisteringAgainKeepsTheObjectAndResetsTheValue) {
  // Empties the log so that the count of two below covers just the two AddOption calls made here.
  ZUNOInternalOptionManager::ClearRegistrationsForTest();
  ZUNOOption* first = ZUNOInternalOptionManager::AddOption(ZUNOString("/test/HostManagerInt"), 4);
  first->SetValue(9);
  ZUNOOption* again = ZUNOInternalOptionManager::AddOption(ZUNOString("/test/HostManagerInt"), 5);
  EXPECT_EQ(first, again);
  EXPECT_EQ(ZUNOOptionUtils::GetIntValue(again), 5);
  EXPECT_EQ(ZUNOInternalOptionManager::FindOption(ZUNOString("/test/HostManagerInt")), first);
  EXPECT_EQ(ZUNOInternalOptionManager::FindOption(ZUNOString("/test/absent")), nullptr);

  // A repeated registration is logged as well, with the default passed in that call: 4, then 5.
  // The SetValue(9) in between leaves no entry.
  const auto& log = ZUNOInternalOptionManager::Registrations();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].name, "/test/HostManagerInt");
  EXPECT_EQ(log[0].defaultValue, 4);
  EXPECT_EQ(log[1].defaultValue, 5);
  EXPECT_EQ(log[1].type, ZUNOOptionType::Int);
  ZUNOInternalOptionManager::ClearRegistrationsForTest();
  EXPECT_TRUE(ZUNOInternalOptionManager::Registrations().empty());
}
