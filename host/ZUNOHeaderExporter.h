// Host base of header exporters: numbered headers of (name, value) items. The
// base answers kNotProvided and leaves every output untouched.
#pragma once
#include "ZUNORepresentation.h"

class ZUNOHeaderExporter : public ZUNOExportRepresentation {
public:
  explicit ZUNOHeaderExporter(ZUNODocument* document) : ZUNOExportRepresentation(document) {}
  ~ZUNOHeaderExporter() override = default;

  virtual ZUNOResult GetNumberOfHeaders(int& count) {
    (void)count;
    return kNotProvided;
  }
  virtual ZUNOResult GetNumberOfHeaderItems(int& count) {
    (void)count;
    return kNotProvided;
  }
  virtual ZUNOResult GetIthHeaderItem(int header, int index, ZUNOString& name, ZUNOString& value) {
    (void)header;
    (void)index;
    (void)name;
    (void)value;
    return kNotProvided;
  }
  virtual ZUNOResult GetHeaderItemValue(int header, const ZUNOString& key, ZUNOString& value) {
    (void)header;
    (void)key;
    (void)value;
    return kNotProvided;
  }

  ZUNOString GetName() const override { return ZUNOString("ZUNOHeaderExporter"); }
};
