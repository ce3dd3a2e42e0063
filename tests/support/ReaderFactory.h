// Makes a reader of either kind over the same bytes: a memory reader over a
// JTMemoryAlloc copy, or a file reader over a temporary file holding them.
#pragma once
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "ZUNOJTReaderFile.h"
#include "ZUNOJTReaderMemory.h"

enum class ReaderKind { Memory, File };

inline const char* ReaderKindName(ReaderKind k) { return k == ReaderKind::Memory ? "Memory" : "File"; }

class TestReader {
public:
  TestReader(ReaderKind kind, const std::vector<uint8_t>& bytes, int major = 10, int minor = 0) {
    if (kind == ReaderKind::Memory) {
      auto* p = static_cast<unsigned char*>(JTMemoryAlloc(bytes.size()));
      if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
      reader_ = std::make_unique<ZUNOJTReaderMemory>(p, static_cast<int>(bytes.size()), major, minor);
      return;
    }
    dir_ = std::make_unique<TempDir>();
    std::string path = dir_->write("bytes.jt", bytes).string();
    auto file = std::make_unique<ZUNOJTReaderFile>(ZUNOFileHandle(new ZUNOFile(ZUNOString(path))), false, true);
    file->GetBinaryBuffer();
    if (major >= 0) file->SetVersion(ZUNOString(std::to_string(major) + "." + std::to_string(minor)));
    reader_ = std::move(file);
  }
  ZUNOJTReader* get() const { return reader_.get(); }
  ZUNOJTReader* operator->() const { return reader_.get(); }
  ZUNOJTReader& operator*() const { return *reader_; }

private:
  std::unique_ptr<TempDir> dir_;  // outlives the reader (declared first)
  std::unique_ptr<ZUNOJTReader> reader_;
};
