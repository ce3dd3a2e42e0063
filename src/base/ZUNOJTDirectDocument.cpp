#include "ZUNOJTDirectDocument.h"

#include "ZUNOJTResultCodes.h"

ZUNOResult ZUNOJTDirectDocument::GetType(ZUNOString& type) {
  type = ZUNOString("JTDirect");
  return jt::kOk;
}
