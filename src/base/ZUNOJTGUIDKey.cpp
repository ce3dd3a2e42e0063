#include "ZUNOJTGUIDKey.h"

#include <cstdio>

#include "ZUNOString.h"

uint32_t HashGUIDKey::operator()(const _GUID& g) const {
  char text[40];
  std::snprintf(text, sizeof text, "%08lX-%04hX-%04hX-%02hhX%02hhX-%02hhX%02hhX%02hhX%02hhX%02hhX%02hhX",
                static_cast<unsigned long>(g.Data1), static_cast<unsigned short>(g.Data2),
                static_cast<unsigned short>(g.Data3), g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4],
                g.Data4[5], g.Data4[6], g.Data4[7]);
  return ZUNOString(text).hashCode();
}
