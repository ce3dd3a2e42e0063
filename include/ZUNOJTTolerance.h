// Process-wide point-coincidence tolerance, chosen from the file's unit.
#pragma once
#include "ZUNOJTExport.h"
#include "ZUNOString.h"

class ZUNOJT_EXPORT ZUNOJTTolerance {
public:
  static double _eps;   // 0.001 at load
  static int _epsType;  // last unit code, 0 at load

  ZUNOJTTolerance() {}
  explicit ZUNOJTTolerance(const double* xyz);
  ZUNOJTTolerance(const ZUNOJTTolerance& o) = default;
  ZUNOJTTolerance& operator=(const ZUNOJTTolerance& o) = default;
  ZUNOJTTolerance& operator=(ZUNOJTTolerance&& o) = default;

  static void SetEpsType(int unitCode);
  static void SetEpsType(ZUNOString unitName);
  // Euclidean distance strictly below _eps.
  static bool Equal(const double* p, const double* q);
  static bool Equal(const double* p, double x, double y, double z);
  static void ResetForTest();

  double x, y, z;
};
