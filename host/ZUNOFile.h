// Host file object (reference counted) and its handle.
#pragma once
#include <cstdio>

#include "ZUNOFilePath.h"
#include "ZUNOReferenceCount.h"
#include "ZUNOResult.h"

class ZUNOFile : public ZUNOReferenceCount {
public:
  // Open types of GetFilePointer.
  static constexpr int kOpenWrite = 1;  // "wb"
  static constexpr int kOpenRead = 2;   // "rb"

  explicit ZUNOFile(const ZUNOFilePath& path) : path_(path) {}
  explicit ZUNOFile(const ZUNOString& name) : path_(name) {}
  ZUNOFile(const ZUNOFile&) = delete;
  ZUNOFile& operator=(const ZUNOFile&) = delete;
  ~ZUNOFile() override { Close(); }

  const ZUNOFilePath& GetFilePath() const { return path_; }
  // The path text the file was made with; it reopens the same file.
  ZUNOString GetFileName() const { return path_.GetPath(); }
  // True when the path names a regular file.
  bool IsValidFile() const;
  uint64_t GetFileSize() const;

  // C runtime stream for the open type; the file keeps it until Close. A
  // second call with the same type answers the open stream. 0 on success.
  ZUNOResult GetFilePointer(FILE*& fp, int openType);
  void Close();
  // Streams opened by GetFilePointer in this process (tests count file opens).
  static int OpenCountForTest();
  static void ResetOpenCountForTest();

  ZUNOString GetName() const override { return ZUNOString("ZUNOFile"); }

private:
  ZUNOFilePath path_;
  FILE* fp_ = nullptr;
  int openType_ = 0;
};

class ZUNOFileHandle : public ZUNOReferenceHandle {
public:
  ZUNOFileHandle(ZUNOFile* file = nullptr) : ZUNOReferenceHandle(file) {}
  ZUNOFileHandle(const ZUNOFileHandle&) = default;
  ZUNOFileHandle& operator=(const ZUNOFileHandle& o) {
    ZUNOReferenceHandle::operator=(o);
    return *this;
  }
  ZUNOFile* get() const { return static_cast<ZUNOFile*>(GetPointer()); }
  ZUNOFile* operator->() const { return get(); }
  operator ZUNOFile*() const { return get(); }
  bool operator==(const ZUNOFileHandle& o) const { return ZUNOReferenceHandle::operator==(o); }
  bool operator!=(const ZUNOFileHandle& o) const { return ZUNOReferenceHandle::operator!=(o); }
  bool operator<(const ZUNOFileHandle& o) const { return ZUNOReferenceHandle::operator<(o); }

  // Forwarders; an empty handle answers an empty path and name.
  ZUNOFilePath GetFilePath() const { return get() ? get()->GetFilePath() : ZUNOFilePath(); }
  ZUNOString GetFileName() const { return get() ? get()->GetFileName() : ZUNOString(); }
};
