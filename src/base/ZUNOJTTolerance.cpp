/*
 * Compares points within one static tolerance that is set by unit code or unit name, so a change
 * of unit affects later comparisons throughout the program.
 */
#include "ZUNOJTTolerance.h"

#include <cmath>

#include "ZUNOJTConstants.h"

double ZUNOJTTolerance::_eps = 0.001;
int ZUNOJTTolerance::_epsType = 0;

ZUNOJTTolerance::ZUNOJTTolerance(const double* xyz) : x(xyz[0]), y(xyz[1]), z(xyz[2]) {}

void ZUNOJTTolerance::SetEpsType(int unitCode) {
  // A negative code changes nothing. A code above 5 is stored, but _eps keeps its earlier value.
  if (unitCode < 0) return;
  _epsType = unitCode;
  switch (unitCode) {
    case 0: _eps = 0.001; break;  // millimetres: the load-time value, so a later mm file is not stuck at a coarser unit's value
    case 1: _eps = 0.0001; break;
    case 2: _eps = 0.000001; break;
    case 3: _eps = 0.00004; break;
    case 4: _eps = 1.0 / 300000.0; break;
    case 5: _eps = 0.000001; break;
    default: break;
  }
}

void ZUNOJTTolerance::SetEpsType(ZUNOString unitName) {
  // A name that matches no unit leaves both statics as they were.
  for (int code = 0; code < jt::kUnitCount; ++code)
    if (unitName.compareTo(jt::UnitName(code)) == 0) {
      SetEpsType(code);
      return;
    }
}

bool ZUNOJTTolerance::Equal(const double* p, const double* q) { return Equal(p, q[0], q[1], q[2]); }

bool ZUNOJTTolerance::Equal(const double* p, double x, double y, double z) {
  double dx = p[0] - x, dy = p[1] - y, dz = p[2] - z;
  // The comparison is strict, so points exactly _eps apart are not equal.
  return std::sqrt(dx * dx + dy * dy + dz * dz) < _eps;
}

void ZUNOJTTolerance::ResetForTest() {
  _eps = 0.001;
  _epsType = 0;
}
