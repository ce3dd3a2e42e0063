// Limits shared by the compressed-data-packet codecs; their checks fail
// through JT_CHECK.
#pragma once
#include <cstdint>

#include "JTCheck.h"
#include "ZUNOJTReader.h"

namespace jt {

// Values per packet. A zero-width field yields any count from a few bits, so
// the count itself is the only bound on the output a packet can ask for.
constexpr int kMaxPacketValues = 1 << 27;
// Packets nested inside packets (escape lists, chopper and move-to-front
// parts, out-of-band lists). Each level costs a few bytes only, so without a
// cap a small hostile buffer recurses until the stack runs out.
constexpr int kMaxPacketNesting = 32;

// Fails the packet unless n more bytes are there to read.
inline void RequireBytes(ZUNOJTReader* reader, uint64_t n) {
  JT_CHECK(reader->GetRemaining() >= n, "packet needs more bytes than remain");
}

// Counts the packets being read on this thread; the outermost one is level 1.
class PacketNestingGuard {
public:
  PacketNestingGuard() {
    JT_CHECK(depth() <= kMaxPacketNesting, "packets nested too deep");
    ++depth();
  }
  ~PacketNestingGuard() { --depth(); }
  PacketNestingGuard(const PacketNestingGuard&) = delete;
  PacketNestingGuard& operator=(const PacketNestingGuard&) = delete;

private:
  static int& depth() {
    static thread_local int d = 0;
    return d;
  }
};

}  // namespace jt
