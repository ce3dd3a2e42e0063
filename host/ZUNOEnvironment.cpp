/*
 * Looks up process environment variables and converts their text to the type of the output
 * argument.
 */
#include "ZUNOEnvironment.h"

#include <cstdlib>
#include <cstring>

static const char* lookup(const ZUNOString& name) { return std::getenv(name.toUTF8().c_str()); }

ZUNOResult ZUNOEnvironment::GetVariable(const ZUNOString& name, int& value) {
  const char* v = lookup(name);
  if (!v) return 1;
  // Parsing stops at the first character that is not a digit, so "12abc" gives 12.
  value = static_cast<int>(std::strtol(v, nullptr, 10));
  return 0;
}

ZUNOResult ZUNOEnvironment::GetVariable(const ZUNOString& name, bool& value) {
  const char* v = lookup(name);
  if (!v) return 1;
  // The comparison is exact, so "FALSE", "00" and "no" all give true.
  value = !(*v == 0 || std::strcmp(v, "0") == 0 || std::strcmp(v, "false") == 0);
  return 0;
}

ZUNOResult ZUNOEnvironment::GetVariable(const ZUNOString& name, ZUNOString& value) {
  const char* v = lookup(name);
  if (!v) return 1;
  value = ZUNOString::FromUTF8(v);
  return 0;
}
