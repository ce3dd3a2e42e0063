// Host length units: codes, names and the unit a scaled child is measured in.
#pragma once
#include <cstdint>

#include "ZUNOString.h"
#include "ZUNOUnit.h"

class ZUNOUnitValue {
public:
  explicit ZUNOUnitValue(ZUNOUnit unit = ZUNOUnitUnknown) : unit_(unit) {}
  ZUNOUnit GetUnit() const { return unit_; }

  // Singular or plural name or abbreviation ("Millimeters", "inch", "mm"),
  // any case; ZUNOUnitUnknown for anything else. Code 0 has no length of its
  // own, so yards are not told apart from an unknown unit.
  static ZUNOUnit GetUnitFromString(const ZUNOString& text);
  // Plural name ("Millimeters"); "unknown" for ZUNOUnitUnknown.
  static ZUNOString GetUnitAsString(ZUNOUnit unit);
  // Length of one unit in meters; 0 for ZUNOUnitUnknown.
  static double GetMeters(ZUNOUnit unit);
  // The factor that turns a length in unit from into one in unit to:
  // GetMeters(from) / GetMeters(to). 1.0 when either unit has no length
  // (code 0 or a code the table does not know).
  static double GetScalingFactor(int from, int to);
  // A child drawn under a transform of scale s measures in the unit whose
  // length is s parent units. The name of that unit, or the parent's own name
  // when no unit has that length (or the parent unit is unknown).
  static ZUNOString GetChildUnitFromParentUnitAndScaleFactor(ZUNOUnit parent, double scale);

private:
  ZUNOUnit unit_;
};
