// Host representation framework: representation types and sets of them, the
// representation base with its document and pre-processing state, export and
// import representations, and the loader that makes a representation from a
// library name and a factory name.
//
// The loader stand-in resolves the factories registered with it in this
// process; any other request is recorded and answered with kNotAvailable and
// a null representation. Every request is logged for tests and the host
// program.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ZUNOReferenceCount.h"
#include "ZUNOResult.h"
#include "ZUNOString.h"

class ZUNODocument;
class ZUNOIdentifier;

class ZUNORepType {
public:
  ZUNORepType() = default;
  explicit ZUNORepType(const char* name) : name_(name) {}
  explicit ZUNORepType(const ZUNOString& name) : name_(name) {}
  const ZUNOString& GetName() const { return name_; }
  bool operator==(const ZUNORepType& o) const { return name_ == o.name_; }
  bool operator!=(const ZUNORepType& o) const { return name_ != o.name_; }

private:
  ZUNOString name_;
};

// A set of types in the order they were first added.
class ZUNORepTypes {
public:
  ZUNORepTypes() = default;
  // The set then holds that type only.
  ZUNORepTypes& operator=(const ZUNORepType& type) {
    types_.assign(1, type);
    return *this;
  }
  // 0; a type already present is not added again.
  ZUNOResult Add(const ZUNORepType& type) {
    if (!DoesContain(type)) types_.push_back(type);
    return 0;
  }
  bool DoesContain(const ZUNORepType& type) const {
    for (const ZUNORepType& t : types_)
      if (t == type) return true;
    return false;
  }
  int GetCount() const { return static_cast<int>(types_.size()); }
  // Index checked by the caller.
  const ZUNORepType& GetAt(int index) const { return types_[static_cast<size_t>(index)]; }

private:
  std::vector<ZUNORepType> types_;
};

class ZUNORepresentation : public ZUNOReferenceCount {
public:
  // Answer of the loader for a module that is not available in this process.
  static constexpr uint32_t kNotAvailable = 1;
  // Answer of an operation the representation class does not provide.
  static constexpr uint32_t kNotProvided = 1;

  using Factory = uint32_t (*)(ZUNODocument* document, ZUNORepresentation** representation);

  // The document is not owned; it may be null.
  explicit ZUNORepresentation(ZUNODocument* document) : document_(document) {}
  ~ZUNORepresentation() override = default;

  ZUNODocument* GetDocument() const { return document_; }

  // Pre-processing state: 0 until a representation class sets it.
  int32_t GetPreProcessingState() const { return preProcessingState_; }
  void SetPreProcessingState(int32_t state) { preProcessingState_ = state; }

  virtual ZUNOResult DoPreProcess() { return 0; }
  virtual ZUNOResult DoPostProcess() { return 0; }

  ZUNOString GetName() const override { return ZUNOString("ZUNORepresentation"); }

  // Makes the representation of the factory in the library, for the
  // document: the factory's answer and what it made, or kNotAvailable and null.
  static ZUNOResult LoadRepresentation(const ZUNOString& library, const ZUNOString& factory, ZUNODocument* document,
                                       ZUNORepresentation*& representation);
  // Makes a factory resolvable in this process (a later registration of the
  // same pair replaces the earlier one).
  static void RegisterFactory(const ZUNOString& library, const ZUNOString& factory, Factory make);

  struct LoadRequest {
    std::string library;  // UTF-8
    std::string factory;
    uint32_t result;
  };
  static const std::vector<LoadRequest>& LoadLog();
  static void ClearLoadLogForTest();

private:
  ZUNODocument* document_;
  int32_t preProcessingState_ = 0;
};

// Supplies the persistent-identifier text of the identifiers an exporter hands out.
class ZUNOPersistentIDProvider {
public:
  virtual ~ZUNOPersistentIDProvider() = default;
  // 0 and the text; kNotProvided when the exporter has none for the identifier.
  virtual ZUNOResult GetPersistentIDText(const ZUNOIdentifier& identifier, ZUNOString& text) {
    (void)identifier;
    (void)text;
    return ZUNORepresentation::kNotProvided;
  }
};

class ZUNOExportRepresentation : public ZUNORepresentation {
public:
  using ZUNORepresentation::ZUNORepresentation;
  // Null when the exporter gives no persistent identifiers of its own.
  virtual ZUNOPersistentIDProvider* GetPersistentIDProvider() { return nullptr; }
  ZUNOString GetName() const override { return ZUNOString("ZUNOExportRepresentation"); }
};

class ZUNOImportRepresentation : public ZUNORepresentation {
public:
  using ZUNORepresentation::ZUNORepresentation;
  ZUNOString GetName() const override { return ZUNOString("ZUNOImportRepresentation"); }
};
