// Host numeric constants.
#pragma once

struct Zk_Def {
  // Fuzzy zero for real values: the default tolerance of the fuzzy comparisons.
  static constexpr double FuzzReal = 1e-12;
  // Tolerance for positions and lengths.
  static constexpr double FuzzPos = 1e-6;
  static constexpr double ZUNOPI = 3.14159265358979323846;
  static constexpr double ZUNOPIBYTWO = ZUNOPI / 2.0;
};
