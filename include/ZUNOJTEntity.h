// A geometric entity record that the host's modules hand to the per-file
// model: type, name, identifier text, colour, layer and associative index.
// Reference counted; held through ZUNOJTEntityPtr (ZUNOJTHandles.h).
#pragma once
#include <cstdint>

#include "JTMemory.h"
#include "ZUNOJTExport.h"
#include "ZUNOJTHandles.h"
#include "ZUNOJTTypes.h"
#include "ZUNOReferenceCount.h"
#include "ZUNOString.h"

enum ZUNOJTEntityType : int32_t {
  ZUNOJTEntityTypeUndefined = 26,
};

class ZUNOJT_EXPORT ZUNOJTEntity : public ZUNOReferenceCount {
public:
  ZUNOJT_MEMORY_OPERATORS
  ZUNOJTEntity();
  ZUNOJTEntity(const ZUNOJTEntity& other);
  ~ZUNOJTEntity() override;

  virtual ZUNOJTEntityType GetType() const { return type_; }

  void GetEntityName(ZUNOString& out) const { out = name_; }
  void SetEntityName(const ZUNOString& name) { name_ = name; }
  void GetEntityIdString(ZUNOString& out) const { out = idText_; }
  void SetEntityIdString(const ZUNOString& id) { idText_ = id; }
  // False and out untouched while red holds the "no colour" value FLT_MAX.
  bool GetColor(RGBA& out) const;
  void SetColor(const RGBA& color) { color_ = color; }
  int GetLayer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  int GetAssociativeIndex() const { return associativeIndex_; }
  void SetAssociativeIndex(int index) { associativeIndex_ = index; }

private:
  ZUNOJTEntityType type_;
  ZUNOString name_;
  RGBA color_;
  ZUNOString idText_;
  int32_t layer_;
  int32_t associativeIndex_;
};
