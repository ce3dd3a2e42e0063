// Limits and the failure path shared by the compressed-data-packet codecs.
#pragma once
#include <cstdint>

#include "ZUNOException.h"
#include "ZUNOJTReader.h"

namespace jt {

// Values per packet. A zero-width field yields any count from a few bits, so
// the count itself is the only bound on the output a packet can ask for.
constexpr int kMaxPacketValues = 1 << 27;
// Packets nested inside packets (escape lists, chopper and move-to-front
// parts, out-of-band lists). Each level costs a few bytes only, so without a
// cap a small hostile buffer recurses until the stack runs out.
constexpr int kMaxPacketNesting = 32;

// A packet that cannot continue.
[[noreturn]] inline void ThrowCorruptPacket() { throw Zk_Exception(ZUNOJTReadProblemText()); }

// Fails the packet unless n more bytes are there to read.
inline void RequireBytes(ZUNOJTReader* reader, uint64_t n) {
  if (reader->GetRemaining() < n) ThrowCorruptPacket();
}

// Counts the packets being read on this thread; the outermost one is level 1.
class PacketNestingGuard {
public:
  PacketNestingGuard() {
    if (depth() > kMaxPacketNesting) ThrowCorruptPacket();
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
