// The JT document under the type name "JTDirect".
#pragma once
#include "ZUNOJTDocument.h"

class ZUNOJT_EXPORT ZUNOJTDirectDocument : public ZUNOJTDocument {
public:
  ZUNOJTDirectDocument(bool readerMode, bool writerMode) : ZUNOJTDocument(readerMode, writerMode) {}
  ~ZUNOJTDirectDocument() override = default;

  ZUNOResult GetType(ZUNOString& type) override;
  // "BRep" and "Assembly" name the direct modules; the rest as the JT document.
  ZUNOResult GetQuorlanExportRep(ZUNORepType type, ZUNOExportRepresentation*& representation) override;
};
