#include "ZUNOJTEntryPoints.h"

#include "ZUNOJTDirectDocument.h"
#include "ZUNOJTDocument.h"
#include "ZUNOJTResultCodes.h"

namespace {
template <typename Make>
uint32_t createDocument(ZUNODocument** document, Make make) {
  if (!document) return jt::kNoObject;
  *document = nullptr;
  try {
    *document = make();
  } catch (...) {
    *document = nullptr;
  }
  return *document ? jt::kOk : jt::kNoObject;
}
}  // namespace

extern "C" uint32_t ZUNOJTReaderCreateDocument(ZUNODocument** document) {
  return createDocument(document, [] { return new ZUNOJTDocument(true, false); });
}
extern "C" uint32_t ZUNOJTWriterCreateDocument(ZUNODocument** document) {
  return createDocument(document, [] { return new ZUNOJTDocument(false, true); });
}
extern "C" uint32_t ZUNOJTDirectReaderCreateDocument(ZUNODocument** document) {
  return createDocument(document, [] { return new ZUNOJTDirectDocument(true, false); });
}
extern "C" uint32_t ZUNOJTDirectWriterCreateDocument(ZUNODocument** document) {
  return createDocument(document, [] { return new ZUNOJTDirectDocument(false, true); });
}

extern "C" uint32_t ZUNOCreateJTDocFeatureExporter(ZUNODocument* document, ZUNODocumentFeatureExporter** exporter) {
  (void)document;
  if (exporter) *exporter = nullptr;
  return jt::kFailure;
}
extern "C" uint32_t ZUNOCreateJTHeaderExporter(ZUNODocument* document, ZUNOHeaderExporter** exporter) {
  (void)document;
  if (exporter) *exporter = nullptr;
  return jt::kFailure;
}

extern "C" uint32_t ZUNOJTLoader() { return jt::kOk; }
extern "C" uint32_t ZUNOJTUnloader() { return jt::kOk; }
extern "C" int BRAVELT_OSMIRE_QOR2_INTERNAL_ZUNOJTBase() { return 1; }
