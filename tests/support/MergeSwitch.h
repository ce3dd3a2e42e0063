// Sets ZUNOMERGETRISTRIPS for a scope and has the library read its switches
// again; the old value (or its absence) comes back at the end.
#pragma once
#include <cstdlib>
#include <string>

#include "ZUNOJTConstants.h"

class MergeSwitch {
public:
  explicit MergeSwitch(bool on) {
    if (const char* v = std::getenv("ZUNOMERGETRISTRIPS")) {
      old_ = v;
      had_ = true;
    }
    ::setenv("ZUNOMERGETRISTRIPS", on ? "1" : "0", 1);
    jt::ReloadSwitchesForTest();
  }
  MergeSwitch(const MergeSwitch&) = delete;
  MergeSwitch& operator=(const MergeSwitch&) = delete;
  ~MergeSwitch() {
    if (had_)
      ::setenv("ZUNOMERGETRISTRIPS", old_.c_str(), 1);
    else
      ::unsetenv("ZUNOMERGETRISTRIPS");
    jt::ReloadSwitchesForTest();
  }

private:
  std::string old_;
  bool had_ = false;
};
