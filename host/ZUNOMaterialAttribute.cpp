/*
 * Turns the record's identifier text into an int through ZUNOStrToNumFormatter.
 */
#include "ZUNOMaterialAttribute.h"

#include "ZUNONumFormatter.h"

int ZUNOMaterialAttribute::GetIdentifier() const {
  int32_t v = -1;
  if (!ZUNOStrToNumFormatter("C").FormatStrToInt32_t(identifier, v)) return -1;
  return v;
}
