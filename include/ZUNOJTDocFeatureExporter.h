// The document-feature exporter: the JT user-defined attributes of a document
// as host user-property containers, one per Property Proxy meta data of the
// model, handed out by identifier.
//
// Identifiers given back by the host are checked: one that this exporter did
// not make for the purpose (wrong type or another representation) answers
// 0x1000001 with every output untouched.
#pragma once
#include <vector>

#include "JTMemory.h"
#include "ZUNODocumentFeatureExporter.h"
#include "ZUNOJTExport.h"
#include "ZUNOProperty.h"

class ZUNOJT_EXPORT ZUNOJTDocFeatureExporter : public ZUNODocumentFeatureExporter {
public:
  ZUNOJT_MEMORY_OPERATORS
  // The document is used only by DoPreProcess; null is accepted.
  explicit ZUNOJTDocFeatureExporter(ZUNODocument* document);
  ~ZUNOJTDocFeatureExporter() override;

  // Runs once (the pre-processing state is set first, so a failed run is not
  // repeated): reads the model's late-loaded property meta data and collects
  // its containers. No JT document, model or reader: 0x1000001.
  ZUNOResult DoPreProcess() override;

  ZUNOResult GetNumberOfUserPropertyContainers(int& count) override;
  // 0x1000001, out untouched, for an index outside the containers.
  ZUNOResult GetIthUserPropertyContainer(int index, ZUNOIdentifier& container) override;
  // 0 and out untouched for a container identifier without entity.
  ZUNOResult GetNameOfUserPropertyContainer(const ZUNOIdentifier& container, ZUNOString& name) override;
  ZUNOResult GetNumberOfPropertiesInContainer(const ZUNOIdentifier& container, int& count) override;
  // 0x1000001, out untouched, without entity or for an index outside the properties.
  ZUNOResult GetIthPropertyFromContainer(const ZUNOIdentifier& container, int index,
                                         ZUNOIdentifier& property) override;
  // Name, value and value type; 0x1000001 without entity.
  ZUNOResult GetPropertyInfo(const ZUNOIdentifier& property, ZUNOString& name, ZUNOString& value,
                             int& valueType) override;

  ZUNOString GetName() const override { return ZUNOString("ZUNOJTDocFeatureExporter"); }

private:
  // True for an identifier this exporter made with that type.
  bool IsOwn(const ZUNOIdentifier& identifier, const ZUNOString& type) const;

  std::vector<ZUNOPropertyContainerHandle> containers_;
};
