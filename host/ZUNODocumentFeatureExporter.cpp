/*
 * Defines the exporter's two shared type-name strings, constructed during static initialization.
 */
#include "ZUNODocumentFeatureExporter.h"

const ZUNOString ZUNODocumentFeatureExporter::ZUNODocumentFeatureTypeUserProperties("UserProperties");
const ZUNOString ZUNODocumentFeatureExporter::ZUNODocumentFeatureTypeUserProperty("UserProperty");
