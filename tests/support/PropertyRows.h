// A host property container as text rows: "[name]", then "key,type,value"
// per property; no rows for an empty handle.
#pragma once
#include <string>
#include <vector>

#include "ZUNOProperty.h"

inline std::vector<std::string> PropertyRows(const ZUNOPropertyContainerHandle& c) {
  std::vector<std::string> rows;
  if (!c.IsValid()) return rows;
  rows.push_back("[" + c->GetPropertyName().toUTF8() + "]");
  for (int i = 0; i < c->GetNumberOfUserProperties(); ++i) {
    ZUNOPropertyHandle p;
    c->GetIthUserProperties(i, p);
    ZUNOString key, value;
    int type = 0;
    p->GetData(key, value, type);
    rows.push_back(key.toUTF8() + "," + std::to_string(type) + "," + value.toUTF8());
  }
  return rows;
}
