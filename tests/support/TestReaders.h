// Readers over test bytes: a memory reader over a heap copy of exactly the
// bytes (so ASan sees a one-byte over-read), and the same bytes behind
// either reader kind for the tests that run over both.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "ByteWriter.h"
#include "ZUNOJTReaderMemory.h"

class TempDir;
class ZUNOJTReaderFile;

// A memory reader at version major.minor over a JTMemoryAlloc copy of the bytes.
inline std::unique_ptr<ZUNOJTReaderMemory> MemReader(const ByteWriter& w, int major = 10, int minor = 0) {
  return std::make_unique<ZUNOJTReaderMemory>(w.allocCopy(), static_cast<int>(w.size()), major, minor);
}
inline std::unique_ptr<ZUNOJTReaderMemory> MemReader(const std::vector<uint8_t>& bytes, int major = 10,
                                                     int minor = 0) {
  ByteWriter w;
  w.raw(bytes);
  return MemReader(w, major, minor);
}

enum class ReaderKind { Memory, File };
inline constexpr ReaderKind kReaderKinds[] = {ReaderKind::Memory, ReaderKind::File};
// Also the test-name part of parameterized tests over both kinds.
inline const char* ReaderKindName(ReaderKind k) { return k == ReaderKind::Memory ? "Memory" : "File"; }

// The bytes behind a memory reader (at major.minor), or behind a file reader
// over a temporary file with its buffer open, as the parse opens it (at
// major.minor when major is 0 or more, else without version).
class TestReader {
public:
  TestReader(ReaderKind kind, const std::vector<uint8_t>& bytes, int major = 10, int minor = 0);
  ~TestReader();
  TestReader(const TestReader&) = delete;
  TestReader& operator=(const TestReader&) = delete;

  ZUNOJTReader* get() const { return reader_.get(); }
  ZUNOJTReader* operator->() const { return reader_.get(); }
  ZUNOJTReader& operator*() const { return *reader_; }
  // The file reader; null for a memory reader.
  ZUNOJTReaderFile* file() const { return file_; }
  // False when the temporary file or its buffer could not be made.
  bool ok() const { return reader_ != nullptr; }

private:
  std::unique_ptr<TempDir> dir_;  // outlives the reader (declared first)
  std::unique_ptr<ZUNOJTReader> reader_;
  ZUNOJTReaderFile* file_ = nullptr;
};

// A TestReader without version, or null when it could not be made.
std::unique_ptr<TestReader> OpenTestReader(ReaderKind kind, const std::vector<uint8_t>& bytes);
