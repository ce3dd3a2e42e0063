/*
 * Defines each type name once, giving it the single address by which identifiers compare their
 * types.
 */
#include "ZUNOIdentifier.h"

const ZUNOString ZUNOBRepExporter::ZUNOBRepTypeFace("Face");
const ZUNOString ZUNOBRepExporter::ZUNOBRepTypeEdge("Edge");
const ZUNOString ZUNOBRepExporter::ZUNOBRepTypeBody("Body");
const ZUNOString ZUNOGeometryExporter::ZUNOGeometryTypeCurve("Curve");
const ZUNOString ZUNOGeometryExporter::ZUNOGeometryTypePoint("Point");
