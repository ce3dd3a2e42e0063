/*
 * Hashes "JT_", the prefix and the number as one text, so prefix "A" with 5 hashes "JT_A5".
 */
#include "ZUNOJTIdentifierTagIDGenerator.h"

#include "ZUNONumFormatter.h"

uint32_t ZUNOJTIdentifierTagIDGenerator::GenerateTagID(ZUNOString prefix, int n) {
  ZUNONumFormatter format("C");
  return (ZUNOString("JT_") + prefix + format.FormatInt(n)).hashCode();
}
