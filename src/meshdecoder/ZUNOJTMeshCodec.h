// Regrows the connectivity of a dual mesh one polygon and one position at a
// time. Every decision (new polygon, new position, split) comes from the five
// io operations, which a derived class answers.
//
// Inconsistent answers never take it outside the mesh: they are reported to
// Zk_ErrMgr and either skipped or, when no further progress is possible,
// end the run (Stop()).
#pragma once
#include <memory>

#include "JTMemory.h"
#include "ZUNODynamicArray.h"
#include "ZUNOJTBitVec.h"
#include "ZUNOJTDualVFMesh.h"

class ZUNOJTMeshCoderDriver;

class ZUNOJTMeshCodec {
public:
  ZUNOJT_MEMORY_OPERATORS
  ZUNOJTMeshCodec() = default;
  ZUNOJTMeshCodec(const ZUNOJTMeshCodec&) = delete;
  ZUNOJTMeshCodec& operator=(const ZUNOJTMeshCodec&) = delete;
  virtual ~ZUNOJTMeshCodec();

  // io operations: indices, -1 for none, -2 for an error.
  virtual int ioVtxInit() = 0;
  virtual int ioVtx(int face, int faceSlot) = 0;
  virtual int ioFace(int vtx, int vtxSlot) = 0;
  virtual int ioSplitFace(int vtx, int vtxSlot) = 0;
  virtual int ioSplitPos(int vtx, int vtxSlot) = 0;

  void Run();
  void RunComponent(bool& found);
  int ActivateFace(int vtx, int vtxSlot);
  void AddVtxToFace(int vtx, int vtxSlot, int face, int faceSlot);
  void CompleteVtx(int vtx, int faceSlot);
  int NextActiveFace();

  void SetDriver(ZUNOJTMeshCoderDriver* driver) { driver_ = driver; }
  ZUNOJTMeshCoderDriver* GetDriver() const { return driver_; }
  ZUNOJTDualVFMesh* GetMesh() const { return mesh_.get(); }
  // Hands the mesh to the caller; the codec makes a new one on the next Run.
  ZUNOJTDualVFMesh* ReleaseMesh() { return mesh_.release(); }
  const ZUNODynamicArray<int>& GetActiveFaces() const { return activeFaces_; }
  // Test seams for the queue and done flags.
  ZUNODynamicArray<int>& ActiveFaces() { return activeFaces_; }
  ZUNOJTBitVec& FaceDone() { return faceDone_; }
  void SetMesh(ZUNOJTDualVFMesh* mesh) { mesh_.reset(mesh); }
  bool IsStopped() const { return stopped_; }

protected:
  // Ends the run at the next check: the streams cannot make progress.
  void Stop() { stopped_ = true; }

  ZUNOJTMeshCoderDriver* driver_ = nullptr;
  // Owned until handed out, so a run that ends by an exception frees it.
  std::unique_ptr<ZUNOJTDualVFMesh> mesh_;
  ZUNODynamicArray<int> activeFaces_;
  ZUNOJTBitVec faceDone_;
  int nextAttr_ = 0;
  int64_t vertexSlots_ = 0;  // slots of all polygons made in this run
  int64_t faceSlots_ = 0;    // slots of all faces made in this run
  bool stopped_ = false;
};
