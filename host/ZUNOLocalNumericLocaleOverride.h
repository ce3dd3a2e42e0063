// For its lifetime the calling thread formats and parses numbers in the C
// locale: the thread's numeric category is C and its other categories stay as
// they were. The destructor puts the thread's previous locale back, also when
// the scope is left by an exception. Other threads are not affected.
#pragma once
#include <locale.h>

class ZUNOLocalNumericLocaleOverride {
public:
  ZUNOLocalNumericLocaleOverride();
  ~ZUNOLocalNumericLocaleOverride();
  ZUNOLocalNumericLocaleOverride(const ZUNOLocalNumericLocaleOverride&) = delete;
  ZUNOLocalNumericLocaleOverride& operator=(const ZUNOLocalNumericLocaleOverride&) = delete;

private:
  locale_t numericC_ = nullptr;  // owned; null when it could not be made (nothing changed then)
  locale_t previous_ = nullptr;  // the thread's locale before, LC_GLOBAL_LOCALE included
};
