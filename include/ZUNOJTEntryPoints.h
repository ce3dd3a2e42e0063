// The library's C entry functions. None lets an exception out.
#pragma once
#include <cstdint>

#include "JTMemory.h"
#include "ZUNOJTExport.h"

class ZUNODocument;
class ZUNODocumentFeatureExporter;
class ZUNOHeaderExporter;
class ZUNOJTDocument;

extern "C" {
// Each makes a new document (reader or writer mode; the direct ones a
// ZUNOJTDirectDocument) and stores it in *document: 0. When no document is
// made, *document becomes null and the answer is 0x1000002; a null document
// pointer gets 0x1000002 and nothing is written.
ZUNOJT_EXPORT uint32_t ZUNOJTReaderCreateDocument(ZUNODocument** document);
ZUNOJT_EXPORT uint32_t ZUNOJTWriterCreateDocument(ZUNODocument** document);
ZUNOJT_EXPORT uint32_t ZUNOJTDirectReaderCreateDocument(ZUNODocument** document);
ZUNOJT_EXPORT uint32_t ZUNOJTDirectWriterCreateDocument(ZUNODocument** document);

// Exporter factories: a new exporter for the document (null accepted) in
// *exporter and 0; when none is made, *exporter becomes null and the answer
// is 0x1000001 (a null exporter pointer gets 0x1000001 and nothing is made).
ZUNOJT_EXPORT uint32_t ZUNOCreateJTDocFeatureExporter(ZUNODocument* document, ZUNODocumentFeatureExporter** exporter);
// The exporter copies the document's header texts at once.
ZUNOJT_EXPORT uint32_t ZUNOCreateJTHeaderExporter(ZUNOJTDocument* document, ZUNOHeaderExporter** exporter);

// Load and unload hooks: nothing to do; 0.
ZUNOJT_EXPORT uint32_t ZUNOJTLoader();
ZUNOJT_EXPORT uint32_t ZUNOJTUnloader();
// Marker the host looks for: 1.
ZUNOJT_EXPORT int BRAVELT_OSMIRE_QOR2_INTERNAL_ZUNOJTBase();
}
