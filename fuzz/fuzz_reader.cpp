// Typed reads of the memory reader driven by arbitrary bytes. The input is
// split by hand (so gcc builds it too): byte 0 gives the script length L, the
// next L bytes are the script of operations and their arguments, the rest is
// the buffer the reader reads. Invariants are checked after every operation.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "JTMemory.h"
#include "ZUNOJTReaderMemory.h"

namespace {
class Script {
public:
  Script(const uint8_t* p, size_t n) : p_(p), n_(n) {}
  bool Done() const { return at_ >= n_; }
  uint8_t Byte() { return at_ < n_ ? p_[at_++] : 0; }
  // A count: small, huge, negative or zero, so every check is reached.
  int Count() {
    uint8_t sel = Byte();
    switch (sel & 3) {
      case 0: return sel >> 2;
      case 1: return 0x7FFFFFFF - (sel >> 2);
      case 2: return -1 - (sel >> 2);
      default: {
        uint32_t v = static_cast<uint32_t>(Byte()) | static_cast<uint32_t>(Byte()) << 8 |
                     static_cast<uint32_t>(Byte()) << 16 | static_cast<uint32_t>(Byte()) << 24;
        return static_cast<int>(v);
      }
    }
  }

private:
  const uint8_t* p_;
  size_t n_;
  size_t at_ = 0;
};

void check(bool ok) {
  if (!ok) std::abort();
}

// Position within the data, remaining consistent with it.
void checkPosition(ZUNOJTReaderMemory& r) {
  check(r.Tell() <= r.GetLength());
  check(r.GetRemaining() == r.GetLength() - r.Tell());
}

void step(ZUNOJTReaderMemory& r, Script& s) {
  const bool overranBefore = r.HasOverrun();
  const uint64_t remaining = r.GetRemaining();
  switch (s.Byte() % 32) {
    case 0: (void)r.ReadInt32(); break;
    case 1: (void)r.ReadInt16(); break;
    case 2: (void)r.ReadUInt16(); break;
    case 3: (void)r.ReadUInt32(); break;
    case 4: (void)r.ReadInt64(); break;
    case 5: (void)r.ReadUInt64(); break;
    case 6: (void)r.ReadSingle(); break;
    case 7: (void)r.ReadDouble(); break;
    case 8: (void)r.ReadChar(); break;
    case 9: (void)r.ReadByte(); break;
    case 10: (void)r.ReadGuid(); break;
    case 11: {
      int n = s.Count();
      char* p = r.ReadChars(n);
      if (p) check(n >= 0 && static_cast<uint64_t>(n) <= remaining && p[n] == 0);
      JTMemoryFree(p);
      break;
    }
    case 12: {
      int n = s.Count();
      unsigned char* p = r.ReadBytes(n);
      if (p) check(n >= 0 && static_cast<uint64_t>(n) <= remaining);
      JTMemoryFree(p);
      break;
    }
    case 13: {
      unsigned char dest[64];
      int n = s.Count();
      // Only counts that fit the destination are passed on.
      if (n > static_cast<int>(sizeof dest)) n = static_cast<int>(sizeof dest);
      r.ReadBytesMemCpy(n, dest);
      break;
    }
    case 14: {
      int n = s.Count();
      uint16_t* p = r.ReadUInts(n);
      if (p) check(n > 0 && static_cast<uint64_t>(n) * 2 <= remaining);
      JTMemoryFree(p);
      break;
    }
    case 15: {
      std::unique_ptr<_string> str(r.ReadString());
      check(str && str->str && str->count >= 0 && static_cast<uint64_t>(str->count) + 4 <= remaining + 4 &&
            str->str[str->count] == 0);
      break;
    }
    case 16: {
      std::unique_ptr<MbString> str(r.ReadMbString());
      check(str && str->count >= 0 && static_cast<uint64_t>(str->count) * 2 <= remaining);
      break;
    }
    case 17: check(static_cast<uint64_t>(r.ReadVecF32().GetSize()) * 4 <= remaining); break;
    case 18: check(static_cast<uint64_t>(r.ReadVecF64().GetSize()) * 8 <= remaining); break;
    case 19: {
      ZUNODynamicArray<int> out{1};
      r.ReadVecI32(out);
      check(out[0] == 1 && static_cast<uint64_t>(out.GetSize() - 1) * 4 <= remaining);
      break;
    }
    case 20: check(static_cast<uint64_t>(r.ReadVecU32().GetSize()) * 4 <= remaining); break;
    case 21: {
      std::unique_ptr<BBoxF32> b(r.ReadBBoxF32());
      check(b && b->min && b->max);
      break;
    }
    case 22: delete r.ReadCoordF32(); delete r.ReadCoordF64(); break;
    case 23: delete r.ReadDirF32(); delete r.ReadRGB(); break;
    case 24: {
      RGBA c;
      r.ReadRGBA(c);
      ZUNOJTDate d;
      r.ReadDateTime(d);
      break;
    }
    case 25: delete r.ReadHCoordF32(); delete r.ReadPlaneF32(); delete r.ReadQuaternion(); break;
    case 26: delete r.ReadHCoordF64(); delete r.ReadMx4F32(); break;
    case 27: r.Seek(static_cast<uint64_t>(s.Byte()) * 3); break;
    case 28: r.Seekg(s.Byte(), s.Byte() % 3); break;
    case 29: {
      int n = s.Count();
      const uint64_t at = r.Tell();
      unsigned char* p = r.GetUCharPointer(n);
      if (p) {
        check(n >= 0 && static_cast<uint64_t>(n) <= remaining && p == r.GetBuffer() + at);
        // Touch both ends of the span, so a sanitizer sees a bad one.
        volatile unsigned char ends = n > 0 ? static_cast<unsigned char>(p[0] ^ p[n - 1]) : 0;
        (void)ends;
      } else {
        check(r.Tell() == at);
      }
      break;
    }
    case 30: {
      // A loop driven by the reader ends.
      r.ClearOverrun();
      uint64_t guard = r.GetLength() + 1;
      while (!r.HasOverrun() && guard-- > 0) (void)r.ReadInt32();
      check(r.HasOverrun() && r.GetRemaining() == 0);
      break;
    }
    default: r.ClearOverrun(); break;
  }
  checkPosition(r);
  // A new overrun leaves the reader at its end.
  if (r.HasOverrun() && !overranBefore) check(r.GetRemaining() == 0);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (1u << 20)) return 0;
  size_t scriptLen = data[0] % 64;
  if (scriptLen > size - 1) scriptLen = size - 1;
  Script script(data + 1, scriptLen);
  const uint8_t* payload = data + 1 + scriptLen;
  const size_t payloadSize = size - 1 - scriptLen;
  unsigned char* copy = static_cast<unsigned char*>(JTMemoryAlloc(payloadSize));
  if (payloadSize) std::memcpy(copy, payload, payloadSize);
  ZUNOJTReaderMemory reader(copy, static_cast<int>(payloadSize), 10, 0);
  while (!script.Done()) step(reader, script);
  return 0;
}
