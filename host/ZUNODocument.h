// Host document interface: a counted object holding the file handle, the
// options and user options of one document and its translation context. A
// library implements a document by overriding the virtual operations.
#pragma once
#include <memory>

#include "ZUNOConverter.h"
#include "ZUNODocumentInformation.h"
#include "ZUNOFile.h"
#include "ZUNOIdentifier.h"
#include "ZUNOOption.h"
#include "ZUNOReferenceCount.h"
#include "ZUNORepresentation.h"
#include "ZUNOResult.h"
#include "ZUNOString.h"
#include "ZUNOUnit.h"

class ZUNODocument : public ZUNOReferenceCount {
public:
  // Answer of an operation the document class does not provide.
  static constexpr uint32_t kNotProvided = 1;

  ZUNODocument() = default;
  ~ZUNODocument() override = default;

  void SetFileHandle(const ZUNOFileHandle& file) { file_ = file; }
  const ZUNOFileHandle& GetFileHandle() const { return file_; }

  ZUNOOptions& GetOptions() { return options_; }
  void SetUserOptions(const ZUNOOptions& options) { userOptions_ = options; }
  ZUNOOptions& GetUserOptions() { return userOptions_; }
  // 0 and the first user option of that name; kNotProvided and null when absent.
  ZUNOResult GetUserOption(const ZUNOString& name, ZUNOOption*& option) {
    option = userOptions_.Find(name);
    return option ? 0 : kNotProvided;
  }
  ZUNOConverter* GetTranslationContext() const { return context_; }

  // The file-header record: 0 and the record, null until InitializeFileHeader.
  ZUNOResult GetFileHeader(ZUNODocumentInformation*& record) const {
    record = fileHeader_.get();
    return 0;
  }
  // Makes an empty record unless one exists. 0.
  ZUNOResult InitializeFileHeader() {
    if (!fileHeader_) fileHeader_ = std::make_unique<ZUNODocumentInformation>();
    return 0;
  }

  // Host defaults of the operations a document class overrides.
  virtual ZUNOResult GetType(ZUNOString& type) { (void)type; return kNotProvided; }
  virtual ZUNOResult SetNativeDocument(void* native, ZUNOString name) { (void)native; (void)name; return kNotProvided; }
  virtual ZUNOResult ProcessUserOptions() { return 0; }
  virtual ZUNOResult GetUnit(ZUNOUnit& unit) { (void)unit; return kNotProvided; }
  virtual bool IsThreadSafe() { return true; }
  virtual ZUNOResult DoLoadHeader() { return 0; }
  virtual ZUNOResult DoLoad() { return 0; }
  virtual ZUNOResult DoPreProcess() { return 0; }
  virtual ZUNOResult GetSupportedExportRepTypes(ZUNORepTypes& types) {
    (void)types;
    return kNotProvided;
  }
  virtual ZUNOResult GetPreferredExportRepTypes(ZUNORepTypes& types) {
    (void)types;
    return kNotProvided;
  }
  virtual ZUNOResult GetSupportedImportRepTypes(ZUNORepTypes& offered, ZUNORepTypes& accepted) {
    (void)offered;
    (void)accepted;
    return kNotProvided;
  }
  // The representation stays null in the defaults.
  virtual ZUNOResult GetQuorlanExportRep(ZUNORepType type, ZUNOExportRepresentation*& representation) {
    (void)type;
    representation = nullptr;
    return kNotProvided;
  }
  virtual ZUNOResult GetQuorlanImportRep(ZUNORepType type, ZUNOImportRepresentation*& representation) {
    (void)type;
    representation = nullptr;
    return kNotProvided;
  }
  virtual bool DoGetPersistentID(const ZUNOIdentifier& identifier, ZUNOPersistentID& id) {
    (void)identifier;
    (void)id;
    return false;
  }
  // Keeps the context (not owned); a null context is accepted.
  virtual ZUNOResult SetTranslationContext(ZUNOConverter* context) {
    context_ = context;
    return 0;
  }

  ZUNOString GetName() const override { return ZUNOString("ZUNODocument"); }

private:
  ZUNOFileHandle file_;
  ZUNOOptions options_;
  ZUNOOptions userOptions_;
  ZUNOConverter* context_ = nullptr;
  std::unique_ptr<ZUNODocumentInformation> fileHeader_;
};
