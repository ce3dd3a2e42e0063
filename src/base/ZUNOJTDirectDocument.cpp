/*
 * A JT document that reports its type as JTDirect and loads its own B-rep and assembly exporters,
 * leaving other representation types to ZUNOJTDocument.
 */
#include "ZUNOJTDirectDocument.h"

#include "JTRepresentationTypes.h"
#include "ZUNOJTResultCodes.h"

ZUNOResult ZUNOJTDirectDocument::GetType(ZUNOString& type) {
  type = ZUNOString("JTDirect");
  return jt::kOk;
}

ZUNOResult ZUNOJTDirectDocument::GetQuorlanExportRep(ZUNORepType type, ZUNOExportRepresentation*& representation) {
  using jt::Rep;
  const bool brep = type == jt::RepTypeOf(Rep::BRep);
  if (!brep && type != jt::RepTypeOf(Rep::Assembly)) return ZUNOJTDocument::GetQuorlanExportRep(type, representation);
  ZUNORepresentation* made = nullptr;
  ZUNOResult result = brep ? LoadExportRep("ZUNOJTPSDirect", "ZUNOCreateJTPSDirectBRepExporter", made)
                           : LoadExportRep("ZUNOJTAssemblyExporter", "ZUNOCreateJTDirectAssemblyExporter", made);
  representation = dynamic_cast<ZUNOExportRepresentation*>(made);
  // What was made is not an export representation, so the handle releases it and the caller gets
  // null with a failure.
  if (made && !representation) {
    ZUNOTypedHandle<ZUNORepresentation> release(made);
    return jt::kFailure;
  }
  return result;
}
