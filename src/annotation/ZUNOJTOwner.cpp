/*
 * Carries four integers and a text as plain values; a copy takes these over but starts with a
 * reference count of its own.
 */
#include "ZUNOJTOwner.h"

ZUNOJTOwner::ZUNOJTOwner(int ownerID, int type, int reason, int stringID, const ZUNOString& text)
    : ownerID_(ownerID), type_(type), reason_(reason), stringID_(stringID), text_(text) {}

ZUNOJTOwner::ZUNOJTOwner(const ZUNOJTOwner& other)
    : ZUNOReferenceCount(),
      ownerID_(other.ownerID_),
      type_(other.type_),
      reason_(other.reason_),
      stringID_(other.stringID_),
      text_(other.text_) {}

ZUNOJTOwner::~ZUNOJTOwner() = default;
