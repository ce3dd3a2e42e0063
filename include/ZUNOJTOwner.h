// An owner of an annotation: the partner of one resolved association (its
// ID, type and reason) with the association's string. Owned by its
// annotation.
#pragma once
#include "JTMemory.h"
#include "ZUNOJTExport.h"
#include "ZUNOReferenceCount.h"
#include "ZUNOString.h"

class ZUNOJT_EXPORT ZUNOJTOwner : public ZUNOReferenceCount {
public:
  ZUNOJT_MEMORY_OPERATORS
  ZUNOJTOwner(int ownerID, int type, int reason, int stringID, const ZUNOString& text);
  ZUNOJTOwner(const ZUNOJTOwner& other);
  ZUNOJTOwner& operator=(const ZUNOJTOwner&) = delete;
  ~ZUNOJTOwner() override;

  int GetJTOwnerID() const { return ownerID_; }
  int GetJTOwnerType() const { return type_; }
  int GetJTOwnerReason() const { return reason_; }
  int GetJTOwnerStringId() const { return stringID_; }
  void GetJTOwnerString(ZUNOString& text) const { text = text_; }

private:
  int ownerID_;
  int type_;
  int reason_;
  int stringID_;
  ZUNOString text_;
};
