/*
 * Gives entities a default Read that reports not provided, and treats negative ids as unset.
 */
#include "ZUNOJTBaseEntity.h"

#include "ZUNOJTResultCodes.h"

ZUNOResult ZUNOJTBaseEntity::Read(ZUNOJTReader*) { return jt::kReadNotProvided; }

ZUNOResult ZUNOJTBaseEntity::GetEntityId(int& out) const {
  if (objectId_ < 0) return jt::kFailure;
  out = objectId_;
  return jt::kOk;
}
