// A uniquely named file created empty under TMPDIR (else /tmp). The file stays
// on disk after the object is gone: the caller reads it and removes it.
#pragma once
#include "ZUNOFilePath.h"

class ZUNOTemporaryFile {
public:
  // base: folder to create the file in; empty takes TMPDIR, else /tmp.
  // sourceFile and line say who asked for it (kept for diagnostics only).
  ZUNOTemporaryFile(const ZUNOFilePath& base, const char* sourceFile, int line);
  ZUNOTemporaryFile(const ZUNOTemporaryFile&) = delete;
  ZUNOTemporaryFile& operator=(const ZUNOTemporaryFile&) = delete;

  // Empty when no file could be created.
  const ZUNOFilePath& GetPath() const { return path_; }
  const char* GetSourceFile() const { return sourceFile_; }
  int GetLine() const { return line_; }

private:
  ZUNOFilePath path_;
  const char* sourceFile_;
  int line_;
};
