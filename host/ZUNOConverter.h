// Host translation context: what the host hands a document for one
// translation, here only the user options of that translation.
#pragma once
#include "ZUNOOption.h"

class ZUNOConverter {
public:
  ZUNOConverter() = default;
  virtual ~ZUNOConverter() = default;
  void SetUserOptions(const ZUNOOptions& options) { userOptions_ = options; hasOptions_ = true; }
  // Null while no user options were given.
  ZUNOOptions* GetUserOptions() { return hasOptions_ ? &userOptions_ : nullptr; }

private:
  ZUNOOptions userOptions_;
  bool hasOptions_ = false;
};
