#include "ZUNOLocalNumericLocaleOverride.h"

ZUNOLocalNumericLocaleOverride::ZUNOLocalNumericLocaleOverride() {
  previous_ = uselocale(nullptr);
  // newlocale may consume its base, so it gets a copy of the current one.
  locale_t base = duplocale(previous_);
  if (!base) return;
  numericC_ = newlocale(LC_NUMERIC_MASK, "C", base);
  if (!numericC_) {
    freelocale(base);
    return;
  }
  uselocale(numericC_);
}

ZUNOLocalNumericLocaleOverride::~ZUNOLocalNumericLocaleOverride() {
  if (!numericC_) return;
  uselocale(previous_);
  freelocale(numericC_);
}
