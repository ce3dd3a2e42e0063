// The packet entry points of the element readers: one compressed data packet
// of either version, chosen by the reader's file version.
//
// Safe on any input: a packet that cannot be decoded throws Zk_Exception
// ("Encountered problem in reading input JT file."). A null reader does
// nothing.
#pragma once
#include "ZUNODynamicArray.h"
#include "ZUNOHashList.h"
#include "ZUNOJTCDP.h"

class ZUNOJTReader;

namespace jt {
// Files up to major version 9 go to the version-1 decoder, later ones to the
// version-2 reader (cdp 1 read as 3). cdp 0 replaces ints, any other cdp
// replaces doubles.
void DecodePacket(ZUNOJTReader* reader, CDP cdp, PredictorType predictor, ZUNODynamicArray<int>& ints,
                  ZUNODynamicArray<double>& doubles);
// The version-2 half of DecodePacket, without the version test or the cdp mapping.
void DecodePacketVersion2(ZUNOJTReader* reader, CDP cdp, PredictorType predictor, ZUNODynamicArray<int>& ints,
                          ZUNODynamicArray<double>& doubles);
// As DecodePacket, the decoded ints added to a hash list (present values are not added again).
void DecodePacketIntoHashList(ZUNOJTReader* reader, CDP cdp, PredictorType predictor, ZUNOHashList<int>& ints,
                              ZUNODynamicArray<double>& doubles);
}  // namespace jt
