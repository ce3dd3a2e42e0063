/*
 * Throws the exception for failed checks; debug builds first record the check per thread, where it
 * stays until overwritten or cleared.
 */
#include "JTCheck.h"

namespace {
#ifndef NDEBUG
thread_local jt::CheckFailure g_last;
#endif
}  // namespace

void jt::FailCheck(const char* file, int line, const char* reason) {
#ifndef NDEBUG
  g_last = CheckFailure{file, line, reason};
#else
  (void)file;
  (void)line;
  (void)reason;
#endif
  throw Zk_Exception(ZUNOJTReadProblemText());
}

jt::CheckFailure jt::LastCheckFailure() {
#ifndef NDEBUG
  return g_last;
#else
  return CheckFailure{};
#endif
}

void jt::ClearLastCheckFailure() {
#ifndef NDEBUG
  g_last = CheckFailure{};
#endif
}
