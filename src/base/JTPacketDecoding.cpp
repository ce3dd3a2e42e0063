/*
 * Decodes one compressed packet with the decoder that fits the file's major version and leaves the
 * result in an int or a double array. The hash-list form runs the same decode into a local array
 * first.
 */
#include "JTPacketDecoding.h"

#include "ZUNOJTReader.h"

void jt::DecodePacket(ZUNOJTReader* reader, CDP cdp, PredictorType predictor, ZUNODynamicArray<int>& ints,
                      ZUNODynamicArray<double>& doubles) {
  if (!reader) return;
  if (reader->GetMajorVersion() <= 9) {
    DecodeCDPVersion1(reader, cdp, predictor, ints, doubles);
    return;
  }
  // For example, in a version 10 file cdp 1 is read as 3, while 0 stays 0 and so fills ints.
  DecodePacketVersion2(reader, cdp == 1 ? 3 : cdp, predictor, ints, doubles);
}

void jt::DecodePacketVersion2(ZUNOJTReader* reader, CDP cdp, PredictorType predictor, ZUNODynamicArray<int>& ints,
                              ZUNODynamicArray<double>& doubles) {
  if (cdp == 0)
    ints = ReadInt32CDP2(reader, 0, predictor, false);
  else
    doubles = ReadFloat64CDP2(reader, cdp, predictor);
}

void jt::DecodePacketIntoHashList(ZUNOJTReader* reader, CDP cdp, PredictorType predictor, ZUNOHashList<int>& ints,
                                  ZUNODynamicArray<double>& doubles) {
  ZUNODynamicArray<int> local;
  DecodePacket(reader, cdp, predictor, local, doubles);
  for (int v : local) ints.Add(v);
}
