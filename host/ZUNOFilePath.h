// Host file paths. Both '\\' and '/' separate components. Files named by JT
// data are written as on Windows, where names match whatever their case: on an
// exact miss, the lookup resolves each component case-insensitively in its
// directory.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "ZUNOString.h"

class ZUNOFilePath {
public:
  ZUNOFilePath() = default;
  // The flag is the host's "path names a folder" hint; lookups do not depend on it.
  explicit ZUNOFilePath(const ZUNOString& path, bool isDirectory = false)
      : path_(path), isDirectory_(isDirectory) {}
  ZUNOFilePath(const char* path) : path_(ZUNOString::FromUTF8(path)) {}

  // The text as given.
  const ZUNOString& GetPath() const { return path_; }
  bool IsEmpty() const { return path_.isEmpty(); }
  bool IsDirectory() const { return isDirectory_; }
  // Text before the last separator (empty when there is none).
  ZUNOString GetDirectory() const;
  // Text after the last separator.
  ZUNOString GetName() const;
  // GetName without its last '.' and what follows.
  ZUNOString GetNameWithoutLastExtension() const;

  // Native path of an existing entry (exact, else case-insensitive per
  // component); empty when nothing matches.
  std::string Resolve() const;
  // fopen on the resolved path; a path to be created keeps its last component
  // as written inside the resolved directory. Null on failure.
  FILE* OpenFile(const char* mode) const;

  // dir and name joined by one '/'; name alone when dir is empty, and no
  // second separator when dir already ends in one.
  static ZUNOString Join(const ZUNOString& dir, const ZUNOString& name);
  // The real path of an existing entry, symbolic links and "." / ".."
  // resolved (after the case-insensitive lookup); empty when nothing matches.
  std::string Canonical() const;

  // '\\' replaced by '/', as UTF-8.
  static std::string ToNative(const ZUNOString& path);
  static std::string Resolve(const std::string& nativePath);

private:
  ZUNOString path_;
  bool isDirectory_ = false;
};

class ZUNOFilePathExistenceCheckerSingleton {
public:
  static ZUNOFilePathExistenceCheckerSingleton& GetInstance();
  // True only for a regular file (after the case-insensitive lookup).
  bool DoesFileExist(const ZUNOString& path) const;

  // Tests: while on, every path asked about is kept, in call order.
  void RecordQueriesForTest(bool on);
  const std::vector<std::string>& RecordedQueriesForTest() const { return queries_; }
  void ClearRecordedQueriesForTest() { queries_.clear(); }

private:
  ZUNOFilePathExistenceCheckerSingleton() = default;
  bool record_ = false;
  mutable std::vector<std::string> queries_;  // UTF-8
};
