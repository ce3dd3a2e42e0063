// The same bytes behind either reader: a memory reader, or a file reader over
// a temporary file with its buffer open (as the parse opens it).
#pragma once
#include <cstring>
#include <memory>
#include <vector>

#include "TempDir.h"
#include "ZUNOJTReaderFile.h"
#include "ZUNOJTReaderMemory.h"

enum class ReaderKind { Memory, File };

inline const char* ReaderKindName(ReaderKind k) { return k == ReaderKind::Memory ? "memory reader" : "file reader"; }

struct TestReader {
  TempDir dir;
  std::unique_ptr<ZUNOJTReader> reader;
  ZUNOJTReaderFile* file = nullptr;  // set for ReaderKind::File
};

// Memory readers start at version major.minor; file readers always at -1.-1.
inline std::unique_ptr<TestReader> OpenTestReader(ReaderKind kind, const std::vector<uint8_t>& bytes,
                                                  int major = -1, int minor = -1) {
  auto t = std::make_unique<TestReader>();
  if (kind == ReaderKind::Memory) {
    unsigned char* p = static_cast<unsigned char*>(JTMemoryAlloc(bytes.size()));
    if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
    t->reader = std::make_unique<ZUNOJTReaderMemory>(p, static_cast<int>(bytes.size()), major, minor);
    return t;
  }
  if (!t->dir.ok()) return nullptr;
  const auto path = t->dir.write("file.jt", bytes);
  auto file = std::make_unique<ZUNOJTReaderFile>(ZUNOFileHandle(new ZUNOFile(ZUNOString(path.string()))), false, true);
  if (!file->GetBinaryBuffer()) return nullptr;
  t->file = file.get();
  t->reader = std::move(file);
  return t;
}
