#include "ZUNOCompareUtil.h"

bool ZUNOCompareUtil::isEqual(const char* text, const char* pattern) {
  if (!text || !pattern) return false;
  // Greedy matching with one backtrack point: linear in practice and never
  // exponential, whatever the number of stars.
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*text) {
    if (*pattern == '*') {
      star = pattern++;
      resume = text;
    } else if (*pattern == *text) {
      ++pattern;
      ++text;
    } else if (star) {
      pattern = star + 1;
      text = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == '\0';
}
