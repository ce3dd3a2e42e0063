/*
 * Answers questions about length units from one table of names and meter lengths. Lookups by code
 * go through Row, while lookups by name or by length scan the table and take the first match.
 * Codes without a row yield the fallback of each method, not an error.
 */
#include "ZUNOUnitValue.h"

#include <cmath>

namespace {
struct UnitRow {
  ZUNOUnit unit;
  const char* singular;
  const char* plural;
  const char* abbreviation;
  double meters;
};

// Code 0 has no row, so Row returns null for it. The lengths must stay above zero, because
// GetScalingFactor treats zero as no length.
const UnitRow kUnits[] = {
    {ZUNOUnitMicrometer, "Micrometer", "Micrometers", "um", 1e-6},
    {ZUNOUnitMil, "Mil", "Mils", "mil", 0.0000254},
    {ZUNOUnitDecimeter, "Decimeter", "Decimeters", "dm", 0.1},
    {ZUNOUnitMillimeter, "Millimeter", "Millimeters", "mm", 0.001},
    {ZUNOUnitCentimeter, "Centimeter", "Centimeters", "cm", 0.01},
    {ZUNOUnitKilometer, "Kilometer", "Kilometers", "km", 1000.0},
    {ZUNOUnitMeter, "Meter", "Meters", "m", 1.0},
    {ZUNOUnitInch, "Inch", "Inches", "in", 0.0254},
    {ZUNOUnitFoot, "Foot", "Feet", "ft", 0.3048},
    {ZUNOUnitMile, "Mile", "Miles", "mi", 1609.344},
};

const UnitRow* Row(ZUNOUnit unit) {
  for (const UnitRow& r : kUnits)
    if (r.unit == unit) return &r;
  return nullptr;
}
}  // namespace

ZUNOUnit ZUNOUnitValue::GetUnitFromString(const ZUNOString& text) {
  for (const UnitRow& r : kUnits)
    if (text.equalsIgnoreCase(ZUNOString(r.singular)) || text.equalsIgnoreCase(ZUNOString(r.plural)) ||
        text.equalsIgnoreCase(ZUNOString(r.abbreviation)))
      return r.unit;
  return ZUNOUnitUnknown;
}

ZUNOString ZUNOUnitValue::GetUnitAsString(ZUNOUnit unit) {
  const UnitRow* r = Row(unit);
  return r ? ZUNOString(r->plural) : ZUNOString("unknown");
}

double ZUNOUnitValue::GetMeters(ZUNOUnit unit) {
  const UnitRow* r = Row(unit);
  return r ? r->meters : 0.0;
}

double ZUNOUnitValue::GetScalingFactor(int from, int to) {
  const double fromMeters = GetMeters(static_cast<ZUNOUnit>(from));
  const double toMeters = GetMeters(static_cast<ZUNOUnit>(to));
  // From inch to millimeter this is 0.0254 / 0.001 = 25.4.
  return fromMeters > 0.0 && toMeters > 0.0 ? fromMeters / toMeters : 1.0;
}

ZUNOString ZUNOUnitValue::GetChildUnitFromParentUnitAndScaleFactor(ZUNOUnit parent, double scale) {
  const UnitRow* p = Row(parent);
  // Written as !(scale > 0.0) so that NaN is turned away along with zero and negative scales.
  if (!p || !(scale > 0.0) || !std::isfinite(scale)) return GetUnitAsString(parent);
  // A millimeter parent with scale 25.4 gives 0.0254 m, which matches the inch row and returns
  // "Inches"; scale 7 matches no row and returns "Millimeters".
  double meters = p->meters * scale;
  // Transforms store their scale as F32 or F64: accept a relative error of 1e-6.
  for (const UnitRow& r : kUnits)
    if (std::fabs(meters - r.meters) <= 1e-6 * r.meters) return ZUNOString(r.plural);
  return ZUNOString(p->plural);
}
