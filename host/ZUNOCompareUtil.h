// Host text comparisons.
#pragma once

struct ZUNOCompareUtil {
  // Whole-text match, case-sensitive; '*' in the pattern matches any run of
  // characters, the empty run included. Null texts never match.
  static bool isEqual(const char* text, const char* pattern);
};
