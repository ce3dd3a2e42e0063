// Mesh decoder over arbitrary input. The first byte picks the mode:
//   bit 0 clear: the rest are symbol streams fed to the driver directly
//     (for each of the 23 streams in read order a count byte, then that many
//     values: one signed byte each, or 0x80 followed by a 32-bit value, or
//     for masks a 64-bit one);
//   bit 0 set: the rest is rep data read through a memory reader, JT 9 when
//     bit 1 is set, else JT 10.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "JTMemory.h"
#include "ZUNOException.h"
#include "ZUNOJTDualVFMesh.h"
#include "ZUNOJTMeshCoderDriver.h"
#include "ZUNOJTReaderMemory.h"
#include "Zk_ErrMgr.h"

namespace {
struct Input {
  const uint8_t* p;
  size_t n;
  uint8_t byte() {
    if (n == 0) return 0;
    --n;
    return *p++;
  }
  uint64_t wide(int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(byte()) << (8 * i);
    return v;
  }
  uint64_t value(int wideBytes) {
    const uint8_t b = byte();
    if (b == 0x80) return wide(wideBytes);
    return static_cast<uint64_t>(static_cast<int64_t>(static_cast<int8_t>(b)));
  }
  template <typename T>
  void fill(ZUNODynamicArray<T>& stream, int wideBytes) {
    const int count = byte();
    for (int i = 0; i < count; ++i) stream.Add(static_cast<T>(value(wideBytes)));
  }
};

void checkMesh(const ZUNOJTDualVFMesh* mesh, const ZUNOJTMeshCoderDriver::Streams* streams) {
  if (!mesh) return;
  if (streams) {
    int degreeSymbols = 0;
    for (const auto& d : streams->faceDegrees) degreeSymbols += d.GetSize();
    if (mesh->numVts() > streams->valences.GetSize() || mesh->numFaces() > degreeSymbols) std::abort();
  }
  for (int f = 0; f < mesh->numFaces(); ++f)
    for (int s = 0; s < mesh->degree(f); ++s)
      if (mesh->vtx(f, s) >= mesh->numVts()) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Zk_ErrMgr::ClearReports();
  Input in{data, size};
  const uint8_t mode = in.byte();
  if ((mode & 1) == 0) {
    ZUNOJTMeshCoderDriver driver;
    ZUNOJTMeshCoderDriver::Streams& s = driver.GetStreams();
    for (auto& d : s.faceDegrees) in.fill(d, 4);
    in.fill(s.valences, 4);
    in.fill(s.groups, 4);
    in.fill(s.flags, 4);
    for (auto& m : s.attrMasks) in.fill(m, 8);
    in.fill(s.highDegreeMaskWords, 4);
    in.fill(s.splitFaces, 4);
    in.fill(s.splitPositions, 4);
    std::unique_ptr<ZUNOJTDualVFMesh> mesh(driver.Decode());
    checkMesh(mesh.get(), &s);
    return 0;
  }
  // Exact-size copy so that a read past the end is caught.
  auto* buffer = static_cast<unsigned char*>(JTMemoryAlloc(in.n));
  if (in.n) std::memcpy(buffer, in.p, in.n);
  ZUNOJTReaderMemory reader(buffer, static_cast<int>(in.n), (mode & 2) ? 9 : 10, 5);
  try {
    std::unique_ptr<ZUNOJTDualVFMesh> mesh(DecodeTopologicallyCompressedRepData(&reader));
    checkMesh(mesh.get(), nullptr);
  } catch (const Zk_Exception&) {
  } catch (const std::bad_alloc&) {
  }
  return 0;
}
