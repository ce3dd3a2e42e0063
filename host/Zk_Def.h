// Host numeric constants.
#pragma once

struct Zk_Def {
  // Fuzzy zero for real values: the default tolerance of the fuzzy comparisons.
  static constexpr double FuzzReal = 1e-12;
};
