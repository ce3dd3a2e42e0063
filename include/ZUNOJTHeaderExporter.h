// The header exporter: one header of four items (file name, version,
// document type, units) copied from the document when the exporter is made.
#pragma once
#include "JTMemory.h"
#include "ZUNOHeaderExporter.h"
#include "ZUNOJTExport.h"
#include "ZUNOJTHeader.h"

class ZUNOJTDocument;

class ZUNOJT_EXPORT ZUNOJTHeaderExporter : public ZUNOHeaderExporter {
public:
  ZUNOJT_MEMORY_OPERATORS
  // A null document gives empty texts.
  explicit ZUNOJTHeaderExporter(ZUNOJTDocument* document);
  ~ZUNOJTHeaderExporter() override;

  ZUNOResult DoPreProcess() override;
  ZUNOResult DoPostProcess() override;
  ZUNOResult GetNumberOfHeaders(int& count) override;
  ZUNOResult GetNumberOfHeaderItems(int& count) override;
  // Items 0 to 3: "File Name", "Version", "Document Type", "Units"; any other
  // index writes nothing. 0 always.
  ZUNOResult GetIthHeaderItem(int header, int index, ZUNOString& name, ZUNOString& value) override;
  // The value of the item named exactly key; value untouched for any other key. 0.
  ZUNOResult GetHeaderItemValue(int header, const ZUNOString& key, ZUNOString& value) override;

  ZUNOString GetName() const override { return ZUNOString("ZUNOJTHeaderExporter"); }

private:
  HeaderInfo header_;
};
