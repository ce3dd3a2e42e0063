// Host base of document-feature exporters: the user-property containers of a
// document and their properties, handed out by identifier. The base answers
// kNotProvided and leaves every output untouched.
#pragma once
#include "ZUNOIdentifier.h"
#include "ZUNORepresentation.h"

class ZUNODocumentFeatureExporter : public ZUNOExportRepresentation {
public:
  // Type names of the identifiers of containers and of properties.
  static const ZUNOString ZUNODocumentFeatureTypeUserProperties;
  static const ZUNOString ZUNODocumentFeatureTypeUserProperty;

  explicit ZUNODocumentFeatureExporter(ZUNODocument* document) : ZUNOExportRepresentation(document) {}
  ~ZUNODocumentFeatureExporter() override = default;

  virtual ZUNOResult GetNumberOfUserPropertyContainers(int& count) {
    (void)count;
    return kNotProvided;
  }
  virtual ZUNOResult GetIthUserPropertyContainer(int index, ZUNOIdentifier& container) {
    (void)index;
    (void)container;
    return kNotProvided;
  }
  virtual ZUNOResult GetNameOfUserPropertyContainer(const ZUNOIdentifier& container, ZUNOString& name) {
    (void)container;
    (void)name;
    return kNotProvided;
  }
  virtual ZUNOResult GetNumberOfPropertiesInContainer(const ZUNOIdentifier& container, int& count) {
    (void)container;
    (void)count;
    return kNotProvided;
  }
  virtual ZUNOResult GetIthPropertyFromContainer(const ZUNOIdentifier& container, int index,
                                                 ZUNOIdentifier& property) {
    (void)container;
    (void)index;
    (void)property;
    return kNotProvided;
  }
  virtual ZUNOResult GetPropertyInfo(const ZUNOIdentifier& property, ZUNOString& name, ZUNOString& value,
                                     int& valueType) {
    (void)property;
    (void)name;
    (void)value;
    (void)valueType;
    return kNotProvided;
  }

  ZUNOString GetName() const override { return ZUNOString("ZUNODocumentFeatureExporter"); }
};
