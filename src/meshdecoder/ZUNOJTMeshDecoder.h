// The mesh codec fed by the symbol streams of a ZUNOJTMeshCoderDriver.
#pragma once
#include "ZUNOJTMeshCodec.h"

class ZUNOJTMeshDecoder : public ZUNOJTMeshCodec {
public:
  ZUNOJTMeshDecoder() = default;
  ~ZUNOJTMeshDecoder() override = default;

  int ioVtxInit() override;
  int ioVtx(int face, int faceSlot) override;
  int ioFace(int vtx, int vtxSlot) override;
  int ioSplitFace(int vtx, int vtxSlot) override;
  int ioSplitPos(int vtx, int vtxSlot) override;
};
