/*
 * Checks what Initialize registers with the option manager, which option pointers it keeps, and
 * what a second Initialize takes over from the first. The kept pointers and the recorded
 * registrations are static state shared by the tests, so the fixture clears both around each one.
 * The tests run Initialize and compare the recorded list, by position, with a hand-written table
 * in which only the default of TranslateUserDefinedAttributes varies.
 */
#include <gtest/gtest.h>

#include "ZUNOJTOptions.h"

namespace {
using Reg = ZUNOInternalOptionManager::Registration;
constexpr ZUNOOptionType B = ZUNOOptionType::Bool;
constexpr ZUNOOptionType I = ZUNOOptionType::Int;

std::vector<Reg> expectedRegistrations(int translateUserDefinedAttributes) {
  return {
      {"/XJT_XGeneric/PreprocessBodyPreProcess/XTervo", B, 0},
      {"/XJT_XGeneric/SplitAnalytics/XTervo", B, 1},
      {"/XJT_XGeneric/PreprocessBodyPreProcess_XDolmarIxo", B, 0},
      {"/XJT_XGeneric/ChkSeam", B, 1},
      {"/XJT_XGeneric/Import/Preprocess/Split/SplineCnt", B, 0},
      {"/XJT_XGeneric/ChkImprintCrvInterSection", B, 1},
      {"/XJT_XPSDirect/ExportPcurveAsPcurve", B, 1},
      {"/XJT_XPSDirect/TranslateBlendAsBlend", I, 1},
      {"TranslateFreeCurves", B, 1},
      {"ImportEdges", B, 1},
      {"LODIdentifier", I, 1},
      {"TranslateUserDefinedAttributes", I, translateUserDefinedAttributes},
      {"/XJT/ImportPartsMP", B, 1},
  };
}

void expectRegistrations(const std::vector<Reg>& want) {
  const auto& got = ZUNOInternalOptionManager::Registrations();
  // Must be fatal: with fewer registrations than expected, the loop below would index past the end
  // of got.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(want[i].name);
    EXPECT_EQ(got[i].name, want[i].name);
    EXPECT_EQ(got[i].type, want[i].type);
    EXPECT_EQ(got[i].defaultValue, want[i].defaultValue);
  }
}

class JTOptions : public ::testing::Test {
protected:
  void SetUp() override {
    // Two resets are needed, because clearing the registrations alone leaves the kept option
    // pointers in place, which the carry-over test relies on.
    ZUNOJTOptions::ResetForTest();
    ZUNOInternalOptionManager::ClearRegistrationsForTest();
  }
  void TearDown() override {
    ZUNOJTOptions::ResetForTest();
    ZUNOInternalOptionManager::ClearRegistrationsForTest();
  }
};
}  // namespace

TEST_F(JTOptions, InitializeRegistersThirteenOptionsInOrder) {
  EXPECT_EQ(ZUNOJTOptions::_pLODIdentifier, nullptr);
  ZUNOJTOptions::Initialize();
  expectRegistrations(expectedRegistrations(0));

  // Built after Initialize because the rows copy the pointers; built earlier they would hold null.
  struct Kept { const char* name; ZUNOOption* option; int value; } kept[] = {
      {"TranslateFreeCurves", ZUNOJTOptions::_pTranslateFreeCurves, 1},
      {"ImportEdges", ZUNOJTOptions::_pImportEdges, 1},
      {"LODIdentifier", ZUNOJTOptions::_pLODIdentifier, 1},
      {"TranslateUserDefinedAttributes", ZUNOJTOptions::_pTranslateUserDefinedAttributes, 0},
  };
  for (const auto& k : kept) {
    SCOPED_TRACE(k.name);
    ASSERT_NE(k.option, nullptr);
    // Compares addresses: the kept pointer has to be the very object the manager finds, not an
    // equal one.
    EXPECT_EQ(k.option, ZUNOInternalOptionManager::FindOption(ZUNOString(k.name)));
    EXPECT_EQ(ZUNOOptionUtils::GetIntValue(k.option), k.value);
  }
  EXPECT_EQ(ZUNOJTOptions::_pTranslateFreeCurves->GetType(), ZUNOOptionType::Bool);
  EXPECT_EQ(ZUNOJTOptions::_pLODIdentifier->GetType(), ZUNOOptionType::Int);
  EXPECT_FALSE(ZUNOJTOptions::_pEnableMissingComponentsData);
  EXPECT_EQ(ZUNOInternalOptionManager::FindOption(ZUNOString("EnableMissingComponentsData")), nullptr);
}

TEST_F(JTOptions, TranslateUserDefinedAttributesCarriesOver) {
  // Zero and positive values carry over unchanged, while negative ones become 0: 7 is registered
  // again as 7, -4 as 0.
  struct Case { int setBetween; int registeredAgain; } cases[] = {{2, 2}, {0, 0}, {7, 7}, {-1, 0}, {-4, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setBetween);
    // Without this reset the value set in one case would carry into the first Initialize of the
    // next.
    ZUNOJTOptions::ResetForTest();
    ZUNOJTOptions::Initialize();
    ZUNOOption* kept = ZUNOJTOptions::_pTranslateUserDefinedAttributes;
    kept->SetValue(c.setBetween);
    ZUNOJTOptions::_pLODIdentifier->SetValue(4);
    ZUNOJTOptions::_pImportEdges->SetValue(false);

    // Drops only the recorded list, so the comparison below sees the second Initialize alone while
    // the kept options live on.
    ZUNOInternalOptionManager::ClearRegistrationsForTest();
    ZUNOJTOptions::Initialize();
    expectRegistrations(expectedRegistrations(c.registeredAgain));
    EXPECT_EQ(ZUNOJTOptions::_pTranslateUserDefinedAttributes, kept);
    EXPECT_EQ(ZUNOOptionUtils::GetIntValue(kept), c.registeredAgain);
    // The other kept options get their defaults again.
    EXPECT_EQ(ZUNOOptionUtils::GetIntValue(ZUNOJTOptions::_pLODIdentifier), 1);
    EXPECT_EQ(ZUNOOptionUtils::GetIntValue(ZUNOJTOptions::_pImportEdges), 1);
  }
}

TEST_F(JTOptions, ResetForgetsTheEarlierRegistration) {
  ZUNOJTOptions::Initialize();
  // A 3 would carry over to the next Initialize, so the 0 expected at the end proves that the
  // reset dropped it.
  ZUNOJTOptions::_pTranslateUserDefinedAttributes->SetValue(3);
  ZUNOJTOptions::_pEnableMissingComponentsData = true;
  ZUNOJTOptions::ResetForTest();
  EXPECT_EQ(ZUNOJTOptions::_pTranslateUserDefinedAttributes, nullptr);
  EXPECT_FALSE(ZUNOJTOptions::_pEnableMissingComponentsData);
  ZUNOInternalOptionManager::ClearRegistrationsForTest();
  ZUNOJTOptions::Initialize();  // no earlier option: registered with 0
  expectRegistrations(expectedRegistrations(0));
}
