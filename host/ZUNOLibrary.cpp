/*
 * Imitates library loading without opening a shared object: a load succeeds when the name is known
 * and not marked as failing. Objects share one process-wide state holding the failing names, the
 * call log and the live count.
 */
#include "ZUNOLibrary.h"

#include <set>

#include "ZUNOEvents.h"

namespace {
struct State {
  std::set<std::u16string> failing;
  std::vector<std::string> log;
  int live = 0;
};
// Built on first use, so it is ready even for a library object constructed during static
// initialization.
State& state() {
  static State s;
  return s;
}
bool isKnown(const ZUNOString& name) { return name == ZUNOString("7z"); }
}  // namespace

ZUNOLibrary::ZUNOLibrary(const ZUNOString& name, const ZUNOString& path, const ZUNOString& version)
    : name_(name), path_(path), version_(version) {
  ++state().live;
  log("new");
}

ZUNOLibrary::~ZUNOLibrary() {
  if (loaded_) ZUNOEventRecorder::Record(ZUNOEventKind::Library, "release " + name_.toUTF8());
  log("delete");
  --state().live;
}

void ZUNOLibrary::SetUnloadable(bool unloadable) {
  unloadable_ = unloadable;
  log(unloadable ? "SetUnloadable(true)" : "SetUnloadable(false)");
}

ZUNOResult ZUNOLibrary::LoadAndInitialize(bool initialize) {
  bool ok = isKnown(name_) && state().failing.count(name_.units()) == 0;
  // A failed call leaves loaded_ as it was, so after an earlier success the destructor still
  // records a release.
  if (ok) loaded_ = true;
  log(std::string("LoadAndInitialize(") + (initialize ? "true" : "false") + ") -> " + (ok ? "0" : "1"));
  ZUNOEventRecorder::Record(ZUNOEventKind::Library, (ok ? "load " : "load failed ") + name_.toUTF8());
  return ok ? 0 : 1;
}

void ZUNOLibrary::log(const std::string& call) const { state().log.push_back(name_.toUTF8() + ": " + call); }

void ZUNOLibrary::SetLoadFailsForTest(const ZUNOString& name, bool fails) {
  if (fails)
    state().failing.insert(name.units());
  else
    state().failing.erase(name.units());
}
const std::vector<std::string>& ZUNOLibrary::CallLog() { return state().log; }
// The live count is kept, since existing objects will still decrement it when destroyed.
void ZUNOLibrary::ResetForTest() {
  state().log.clear();
  state().failing.clear();
}
int ZUNOLibrary::LiveObjects() { return state().live; }
