/*
 * Exports C functions that create reader and writer documents and exporters and hand them out as
 * raw pointers. Each of them passes a lambda with the right constructor call to one of two
 * templates, which clear the output, run the lambda and turn the outcome into a result code.
 * Exceptions from the lambda end there, so none of them crosses the C boundary.
 */
#include "ZUNOJTEntryPoints.h"

#include "ZUNOJTDirectDocument.h"
#include "ZUNOJTDocFeatureExporter.h"
#include "ZUNOJTDocument.h"
#include "ZUNOJTHeaderExporter.h"
#include "ZUNOJTResultCodes.h"

namespace {
template <typename Make>
uint32_t createDocument(ZUNODocument** document, Make make) {
  if (!document) return jt::kNoObject;
  *document = nullptr;
  // A failed allocation and a throwing constructor look alike to the caller: a null pointer and
  // kNoObject.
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

namespace {
template <typename Out, typename Make>
uint32_t createExporter(Out** exporter, Make make) {
  // Works like createDocument, except that a null output pointer or a failed creation gives
  // kFailure instead of kNoObject.
  if (!exporter) return jt::kFailure;
  *exporter = nullptr;
  try {
    *exporter = make();
  } catch (...) {
    *exporter = nullptr;
  }
  return *exporter ? jt::kOk : jt::kFailure;
}
}  // namespace

extern "C" uint32_t ZUNOCreateJTDocFeatureExporter(ZUNODocument* document, ZUNODocumentFeatureExporter** exporter) {
  return createExporter(exporter, [document] { return new ZUNOJTDocFeatureExporter(document); });
}
extern "C" uint32_t ZUNOCreateJTHeaderExporter(ZUNOJTDocument* document, ZUNOHeaderExporter** exporter) {
  return createExporter(exporter, [document] { return new ZUNOJTHeaderExporter(document); });
}

extern "C" uint32_t ZUNOJTLoader() { return jt::kOk; }
extern "C" uint32_t ZUNOJTUnloader() { return jt::kOk; }
extern "C" int BRAVELT_OSMIRE_QOR2_INTERNAL_ZUNOJTBase() { return 1; }
