/*
 * Checks the process-wide tolerance and the fixed JT names. SetEpsType takes a unit as a code or a
 * name and sets the static epsilon and type that Equal later compares against, so the order of
 * calls matters. The other tests pin the text and order of the property, unit and representation
 * names and the switch read from the environment.
 */
#include <gtest/gtest.h>

#include <variant>

#include "ZUNOJTConstants.h"
#include "ZUNOJTTolerance.h"

namespace {
using Call = std::variant<int, const char*>;

struct EpsCase {
  const char* name;
  // Applied in order to the same static state, so a later call can override an earlier one or
  // leave it in place.
  std::vector<Call> calls;
  double eps;
  int epsType;
};

class Tolerance : public ::testing::TestWithParam<EpsCase> {
protected:
  // Epsilon and type are static and outlive a test, so both are reset before and after each case
  // to keep the cases independent of their order.
  void SetUp() override { ZUNOJTTolerance::ResetForTest(); }
  void TearDown() override { ZUNOJTTolerance::ResetForTest(); }
};

TEST_P(Tolerance, SetEpsType) {
  const EpsCase& c = GetParam();
  for (const Call& call : c.calls) {
    if (std::holds_alternative<int>(call))
      ZUNOJTTolerance::SetEpsType(std::get<int>(call));
    else
      ZUNOJTTolerance::SetEpsType(ZUNOString(std::get<const char*>(call)));
  }
  // Compares the doubles exactly, which works because the value is stored and not computed up from
  // smaller steps.
  EXPECT_EQ(ZUNOJTTolerance::_eps, c.eps);
  EXPECT_EQ(ZUNOJTTolerance::_epsType, c.epsType);
}

// Unknown names, names in another case and negative codes change neither value. Code 6 is
// different: it is stored as the type while the epsilon stays at that of the unit set before.
INSTANTIATE_TEST_SUITE_P(
    Units, Tolerance,
    ::testing::Values(EpsCase{"MillimetersFirst", {"Millimeters"}, 0.001, 0},
                      EpsCase{"Centimeters", {"Centimeters"}, 0.0001, 1},
                      EpsCase{"Meters", {"Meters"}, 0.000001, 2},
                      EpsCase{"Inches", {"Inches"}, 0.00004, 3},
                      EpsCase{"Feet", {"Feet"}, 1.0 / 300000.0, 4},
                      EpsCase{"Yards", {"Yards"}, 0.000001, 5},
                      EpsCase{"Codes", {4}, 1.0 / 300000.0, 4},
                      // A millimetre file after a centimetre file gets the millimetre value back.
                      EpsCase{"MillimetersAfterCentimeters", {1, 0}, 0.001, 0},
                      EpsCase{"MillimeterNameAfterInches", {"Inches", "Millimeters"}, 0.001, 0},
                      EpsCase{"OtherCaseChangesNothing", {"Centimeters", "meters"}, 0.0001, 1},
                      EpsCase{"UnknownNameChangesNothing", {"Meters", "Furlongs"}, 0.000001, 2},
                      EpsCase{"NegativeCodeChangesNothing", {3, -1}, 0.00004, 3},
                      EpsCase{"CodeSixKeepsEps", {1, 6}, 0.0001, 6}),
    [](const ::testing::TestParamInfo<EpsCase>& info) { return std::string(info.param.name); });

TEST(ToleranceEqual, StrictlyBelowEps) {
  ZUNOJTTolerance::ResetForTest();
  ZUNOJTTolerance::SetEpsType(ZUNOString("Centimeters"));
  const double origin[3] = {0, 0, 0};
  const double near[3] = {0.00005, 0, 0};
  EXPECT_TRUE(ZUNOJTTolerance::Equal(origin, near));
  EXPECT_TRUE(ZUNOJTTolerance::Equal(origin, 0.00005, 0, 0));
  // The distance equals the centimetre epsilon here, and equal is not below, so the points count
  // as different.
  EXPECT_FALSE(ZUNOJTTolerance::Equal(origin, 0.0001, 0, 0));
  // Each axis alone is under 0.0001, but the distance is about 0.000113.
  EXPECT_FALSE(ZUNOJTTolerance::Equal(origin, 0, 0.00008, 0.00008));  // distance, not per axis
  const double xyz[3] = {1, 2, 3};
  ZUNOJTTolerance t(xyz), u;
  u = t;
  EXPECT_EQ(u.z, 3);
  // This test does not use the fixture, so it has to put the static state back itself.
  ZUNOJTTolerance::ResetForTest();
}

TEST(Constants, NamesAndOrder) {
  const char* props[] = {"JT_PROP_MEASUREMENT_UNITS", "PartitionType", "LAYER::", "JT_PROP_NAME", "JT_LLPROP_BREP",
                         "JT_LLPROP_WFREP", "JT_LLPROP_SHAPEIMPL", "JT_LLPROP_XTBREP", "SUBNODE",
                         "JT_LLPROP_METADATA", "Angular", "SegLength", "Chordal", "LODLabel",
                         "JT_LLPROP_MULTIXTBREP"};
  // Runs parallel to the texts above: entry i here must hold text i there, so a new constant goes
  // at the same place in both arrays.
  const ZUNOString* values[] = {&jt::JT_PROP_MEASUREMENT_UNITS, &jt::JT_PROP_PARTITION_TYPE, &jt::JT_PROP_LAYER,
                                &jt::JT_PROP_NAME, &jt::JT_LLPROP_BREP, &jt::JT_LLPROP_WFREP,
                                &jt::JT_LLPROP_SHAPEIMPL, &jt::JT_LLPROP_XTBREP, &jt::JT_PROP_SUBNODE,
                                &jt::JT_LLPROP_METADATA, &jt::JT_PROP_ANGULAR, &jt::JT_PROP_SEGLENGTH,
                                &jt::JT_PROP_CHORDAL, &jt::JT_PROP_LODLABEL, &jt::JT_LLPROP_MULTIXTBREP};
  for (int i = 0; i < 15; ++i) EXPECT_EQ(values[i]->toUTF8(), props[i]);
  // The index is the unit code, in the same numbering that SetEpsType uses. Codes outside the
  // range give an empty name.
  const char* units[] = {"Millimeters", "Centimeters", "Meters", "Inches", "Feet", "Yards"};
  for (int code = 0; code < jt::kUnitCount; ++code) EXPECT_EQ(jt::UnitName(code).toUTF8(), units[code]);
  EXPECT_TRUE(jt::UnitName(6).isEmpty());
  EXPECT_TRUE(jt::UnitName(-1).isEmpty());
  const char* reps[] = {"Assembly", "BRep", "DocumentFeature", "Geometry", "Header", "Lumvex",
                        "Manufacturing", "Mesh", "PMI", "ProceduralBody", "Visualization"};
  for (int i = 0; i < jt::kRepTypeCount; ++i) EXPECT_STREQ(jt::kRepTypeNames[i], reps[i]);
  EXPECT_EQ(jt::kLZMALibraryName.toUTF8(), "7z");
}

// Looked up on every call, unlike the load-time switches.
TEST(Constants, GraphicalPMIDisableIsLookedUpEachTime) {
  ::unsetenv("ZUNOJTGraphicalPMIDisable");
  // The variable is changed between calls within one process, so a value cached by the first call
  // would fail the later checks. Unset and "0" both mean that nothing is disabled.
  EXPECT_FALSE(jt::GraphicalPMIDisabled());
  ::setenv("ZUNOJTGraphicalPMIDisable", "1", 1);
  EXPECT_TRUE(jt::GraphicalPMIDisabled());
  ::setenv("ZUNOJTGraphicalPMIDisable", "0", 1);
  EXPECT_FALSE(jt::GraphicalPMIDisabled());
  ::unsetenv("ZUNOJTGraphicalPMIDisable");
}
}  // namespace
