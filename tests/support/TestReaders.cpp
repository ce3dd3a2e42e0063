/*
 * Puts test bytes behind a memory reader or a reader on a temporary file. A failed step returns
 * before reader_ is assigned, so ok() is false and OpenTestReader gives null.
 */
#include "TestReaders.h"

#include <string>

#include "TempDir.h"
#include "ZUNOJTReaderFile.h"

TestReader::TestReader(ReaderKind kind, const std::vector<uint8_t>& bytes, int major, int minor) {
  if (kind == ReaderKind::Memory) {
    reader_ = MemReader(bytes, major, minor);
    return;
  }
  dir_ = std::make_unique<TempDir>();
  if (!dir_->ok()) return;
  const std::string path = dir_->write("bytes.jt", bytes).string();
  auto file = std::make_unique<ZUNOJTReaderFile>(ZUNOFileHandle(new ZUNOFile(ZUNOString(path))), false, true);
  if (!file->GetBinaryBuffer()) return;
  if (major >= 0) file->SetVersion(ZUNOString(std::to_string(major) + "." + std::to_string(minor)));
  // Taken before the move, which leaves file null.
  file_ = file.get();
  reader_ = std::move(file);
}

// Defined here because deleting dir_ needs the complete TempDir, which the header only
// forward-declares.
TestReader::~TestReader() = default;

std::unique_ptr<TestReader> OpenTestReader(ReaderKind kind, const std::vector<uint8_t>& bytes) {
  auto t = std::make_unique<TestReader>(kind, bytes, -1, -1);
  if (!t->ok()) return nullptr;
  return t;
}
