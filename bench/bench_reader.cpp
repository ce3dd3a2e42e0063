// 16 MiB read as 32-bit integers: the memory reader through the interface,
// against memcpy, an unchecked loop, an unchecked reader behind the same
// interface, and the file reader over the same bytes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "ZUNOFile.h"
#include "ZUNOJTReaderFile.h"
#include "ZUNOJTReaderMemory.h"

namespace {
// The size is a multiple of 4 (16,777,216 bytes, 4,194,304 integers), so a loop of kInts reads
// ends exactly at the last byte and never asks for a partial integer.
constexpr size_t kBytes = 16u << 20;
constexpr size_t kInts = kBytes / 4;

// Built on the first call and shared by the benchmarks. The seed is fixed, so every reader sees
// the same bytes on every run.
const std::vector<unsigned char>& Data() {
  static std::vector<unsigned char> data = [] {
    std::vector<unsigned char> d(kBytes);
    uint32_t x = 12345;
    for (auto& b : d) {
      x = x * 1103515245u + 12345u;
      // The low bits of such a generator repeat after very short periods (the lowest one just
      // alternates), so the byte is taken from bits 16 to 23.
      b = static_cast<unsigned char>(x >> 16);
    }
    return d;
  }();
  return data;
}

// A new buffer from JTMemoryAlloc for each call, which leaves the shared Data() untouched. The
// benchmark passes the pointer straight to a reader and keeps none itself.
unsigned char* Copy() {
  auto* p = static_cast<unsigned char*>(JTMemoryAlloc(kBytes));
  std::memcpy(p, Data().data(), kBytes);
  return p;
}

void BM_MemoryReaderInt32(benchmark::State& state) {
  for (auto _ : state) {
    // Reading moves the reader's position, so each round needs a new reader. Making and deleting
    // it, with the 16 MiB copy, stays outside the timed part.
    state.PauseTiming();
    ZUNOJTReader* r = new ZUNOJTReaderMemory(Copy(), static_cast<int>(kBytes), 10, 0);
    benchmark::DoNotOptimize(r);  // a call through the interface, as readers of elements make it
    state.ResumeTiming();
    int sum = 0;
    for (size_t i = 0; i < kInts; ++i) sum += r->ReadInt32();
    benchmark::DoNotOptimize(sum);
    state.PauseTiming();
    delete r;
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_MemoryReaderInt32)->Unit(benchmark::kMillisecond);

void BM_Memcpy(benchmark::State& state) {
  std::vector<unsigned char> out(kBytes);
  for (auto _ : state) {
    std::memcpy(out.data(), Data().data(), kBytes);
    // Makes the compiler treat the bytes in out as observed; otherwise it could drop a copy whose
    // result is never read.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

// The same little-endian assembly without any bounds check or virtual call.
void BM_UncheckedLoop(benchmark::State& state) {
  const unsigned char* p = Data().data();
  for (auto _ : state) {
    int sum = 0;
    for (size_t i = 0; i < kInts; ++i) {
      const unsigned char* q = p + 4 * i;
      // Bytes 01 02 03 04 give 0x04030201. The last byte is widened to unsigned first, because
      // 0x80 or more shifted by 24 does not fit an int.
      uint32_t v = q[0] | q[1] << 8 | q[2] << 16 | static_cast<uint32_t>(q[3]) << 24;
      sum += static_cast<int>(v);
      benchmark::DoNotOptimize(sum);
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_UncheckedLoop)->Unit(benchmark::kMillisecond);

// A reader through the same interface whose ReadInt32 checks nothing: the
// cost of the bounds checks is the difference to BM_MemoryReaderInt32.
class UncheckedReader : public ZUNOJTReader {
public:
  explicit UncheckedReader(const unsigned char* p) : p_(p) {}
  int ReadInt32() override {
    int v;
    // memcpy keeps the load valid at any alignment. It takes the host's byte order, which matches
    // the little-endian assembly above on little-endian machines.
    std::memcpy(&v, p_ + pos_, 4);
    pos_ += 4;
    return v;
  }
  // The reads from here to ReadByte exist only to make the class concrete: they return 0 and do
  // not advance pos_.
  int ReadInt16() override { return 0; }
  uint16_t ReadUInt16() override { return 0; }
  uint32_t ReadUInt32() override { return 0; }
  int64_t ReadInt64() override { return 0; }
  uint64_t ReadUInt64() override { return 0; }
  float ReadSingle() override { return 0; }
  double ReadDouble() override { return 0; }
  char ReadChar() override { return 0; }
  unsigned char ReadByte() override { return 0; }
  void Seek(uint64_t position) override { pos_ = position; }
  uint64_t Tell() override { return pos_; }
  uint64_t GetRemaining() override { return kBytes - pos_; }
  uint64_t GetLength() override { return kBytes; }

private:
  const unsigned char* p_;
  uint64_t pos_ = 0;
};

void BM_UncheckedReaderInt32(benchmark::State& state) {
  for (auto _ : state) {
    UncheckedReader unchecked(Data().data());
    ZUNOJTReader* r = &unchecked;
    benchmark::DoNotOptimize(r);  // keep the virtual call
    int sum = 0;
    for (size_t i = 0; i < kInts; ++i) sum += r->ReadInt32();
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_UncheckedReaderInt32)->Unit(benchmark::kMillisecond);

void BM_FileReaderInt32(benchmark::State& state) {
  const char* base = std::getenv("TMPDIR");
  std::string path = std::string(base && *base ? base : "/tmp") + "/jt_bench_XXXXXX";
  // mkstemp replaces the six X in place, so from here on path holds the real name, used for
  // opening and removing the file.
  int fd = ::mkstemp(path.data());
  if (fd < 0 || ::write(fd, Data().data(), kBytes) != static_cast<ssize_t>(kBytes)) {
    state.SkipWithError("cannot write the temporary file");
    return;
  }
  ::close(fd);
  {
    // This inner block ends the lifetime of the reader and the file handle before the file is
    // removed.
    ZUNOFileHandle file(new ZUNOFile(ZUNOString(path)));
    ZUNOJTReaderFile reader(file, false, true);
    reader.GetBinaryBuffer();
    ZUNOJTReader* r = &reader;
    benchmark::DoNotOptimize(r);
    for (auto _ : state) {
      // One reader serves all rounds, so each must rewind it first.
      r->Seek(0);
      int sum = 0;
      for (size_t i = 0; i < kInts; ++i) sum += r->ReadInt32();
      benchmark::DoNotOptimize(sum);
    }
  }
  std::remove(path.c_str());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_FileReaderInt32)->Unit(benchmark::kMillisecond);
}  // namespace
