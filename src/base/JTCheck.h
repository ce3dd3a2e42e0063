// The failure path for corrupt data: one check that carries its reason.
//
// JT_CHECK(condition, "reason") throws Zk_Exception with the reader's fixed
// text (ZUNOJTReadProblemText(), what the error events show) when condition
// is false. Debug builds also record the file, line and reason of the failed
// check, so a test or a debugger can tell which check fired; release builds
// record nothing and the message never changes.
#pragma once
#include "ZUNOException.h"

// The text of every decoding failure.
inline const char* ZUNOJTReadProblemText() { return "Encountered problem in reading input JT file."; }

namespace jt {

struct CheckFailure {
  const char* file = nullptr;  // null: no failed check recorded
  int line = 0;
  const char* reason = nullptr;
};

[[noreturn]] void FailCheck(const char* file, int line, const char* reason);

// The last failed check of this thread (debug builds only; empty otherwise).
CheckFailure LastCheckFailure();
void ClearLastCheckFailure();

}  // namespace jt

// Fails unconditionally, for a failure that first releases what it holds.
#define JT_FAIL(reason) ::jt::FailCheck(__FILE__, __LINE__, (reason))

#define JT_CHECK(condition, reason)                                   \
  do {                                                                \
    if (!(condition)) ::jt::FailCheck(__FILE__, __LINE__, (reason));  \
  } while (false)
