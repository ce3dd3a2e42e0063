// Host identifiers of exported entities and the persistent identifiers given
// to them.
//
// An identifier's type is one of the host's type-name constants, held by
// address: two identifiers are of the same type when they name the same
// constant, not merely an equal text.
#pragma once
#include <cstdint>

#include "ZUNOReferenceCount.h"
#include "ZUNORepresentation.h"
#include "ZUNOString.h"

// Lets an exporter cast an identifier's entity; empty unless an exporter fills it.
class ZUNOIdentifierCastHandle : public ZUNOReferenceHandle {
public:
  ZUNOIdentifierCastHandle() : ZUNOReferenceHandle(nullptr) {}
};

class ZUNOIdentifier {
public:
  ZUNOIdentifier() = default;
  ZUNOIdentifier(void* entity, const ZUNOString* type, ZUNOExportRepresentation* exporter,
                 const ZUNOString& className, const ZUNOIdentifierCastHandle& cast)
      : entity_(entity), type_(type), exporter_(exporter), className_(className), cast_(cast) {}

  void* GetEntity() const { return entity_; }
  // The type-name constant; null for an identifier without type.
  const ZUNOString* GetType() const { return type_; }
  ZUNOExportRepresentation* GetExporter() const { return exporter_; }
  const ZUNOString& GetClassName() const { return className_; }
  // The entity slot read as a number (exporters that number their entities store it there).
  int64_t GetEntityValue() const { return static_cast<int64_t>(reinterpret_cast<intptr_t>(entity_)); }

private:
  void* entity_ = nullptr;
  const ZUNOString* type_ = nullptr;
  ZUNOExportRepresentation* exporter_ = nullptr;
  ZUNOString className_;
  ZUNOIdentifierCastHandle cast_;
};

// A named source of persistent identifiers with the identifier's text.
class ZUNOPersistentIDSource : public ZUNOReferenceCount {
public:
  ZUNOPersistentIDSource(const ZUNOString& source, const ZUNOString& text) : source_(source), text_(text) {}
  const ZUNOString& GetSourceName() const { return source_; }
  const ZUNOString& GetText() const { return text_; }

private:
  ZUNOString source_;
  ZUNOString text_;
};

class ZUNOPersistentID {
public:
  ZUNOPersistentID() = default;
  // Takes a counted reference to the source.
  explicit ZUNOPersistentID(ZUNOPersistentIDSource* source) : source_(source) {}
  // Null while no source is held.
  ZUNOPersistentIDSource* GetSource() const { return source_.get(); }
  bool IsValid() const { return source_.IsValid(); }

private:
  ZUNOTypedHandle<ZUNOPersistentIDSource> source_;
};

// Type names of the host's B-rep exporter.
class ZUNOBRepExporter {
public:
  static const ZUNOString ZUNOBRepTypeFace;
  static const ZUNOString ZUNOBRepTypeEdge;
  static const ZUNOString ZUNOBRepTypeBody;
};

// Type names of the host's geometry exporter.
class ZUNOGeometryExporter {
public:
  static const ZUNOString ZUNOGeometryTypeCurve;
  static const ZUNOString ZUNOGeometryTypePoint;
};
