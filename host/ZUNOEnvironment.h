// Host environment lookup: a failure result and the value untouched when unset.
#pragma once
#include "ZUNOResult.h"
#include "ZUNOString.h"

struct ZUNOEnvironment {
  // 0 when the variable is set (value parsed as a decimal integer; text that is
  // not a number gives 0), 1 when it is not set.
  static ZUNOResult GetVariable(const ZUNOString& name, int& value);
  // Set: true unless the value is "0", "false" or empty.
  static ZUNOResult GetVariable(const ZUNOString& name, bool& value);
  static ZUNOResult GetVariable(const ZUNOString& name, ZUNOString& value);
};
