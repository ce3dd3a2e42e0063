/*
 * Turns events into records of a kind and a text. The Fire and Printf functions build the text and
 * pass it to ZUNOEventRecorder::Record, which appends it to one process-wide list or, while a
 * deferral scope is active on the calling thread, to that scope's buffer. Replay later sends
 * buffered events through Record again, in their original order. Two process-wide flags are kept
 * here as well.
 */
#include "ZUNOEvents.h"

#include <cstdarg>
#include <clocale>
#include <cstdio>
#include <locale.h>
#include <mutex>

#include "Zk_ErrMgr.h"

namespace {
std::vector<ZUNOEventRecord>& store() {
  // A function-local static is built on first use, so an event recorded during another file's
  // static initialization still finds the list.
  static std::vector<ZUNOEventRecord> events;
  return events;
}
std::mutex& storeMutex() {
  static std::mutex m;
  return m;
}
// Buffer of the innermost scope on this thread; null sends events straight to the shared list.
thread_local ZUNODeferredReports* t_deferred = nullptr;
bool g_activated = false;
bool g_childProcess = false;

// Formats in two passes, first to measure and then to write. For "%d" with 42, n is 2, the buffer
// gets 3 characters for the terminator, and the result is cut back to 2.
std::string vformat(const char* format, va_list args) {
  va_list copy;
  // The measuring pass consumes its argument list, so it works on a copy and leaves args for the
  // second pass.
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  // Covers both an empty result and a formatting error, which is reported as a negative length.
  if (n <= 0) return std::string();
  std::string out(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(&out[0], out.size(), format, args);
  out.resize(static_cast<size_t>(n));
  return out;
}
}  // namespace

void ZUNOEventRecorder::Record(ZUNOEventKind kind, std::string text) {
  // Deferred events skip the mutex because the buffer is reached through a thread-local pointer.
  if (t_deferred) {
    t_deferred->events.push_back({kind, std::move(text)});
    return;
  }
  std::lock_guard<std::mutex> lock(storeMutex());
  store().push_back({kind, std::move(text)});
}
const std::vector<ZUNOEventRecord>& ZUNOEventRecorder::Events() { return store(); }
std::vector<std::string> ZUNOEventRecorder::Texts(ZUNOEventKind kind) {
  std::vector<std::string> out;
  for (const auto& e : store())
    if (e.kind == kind) out.push_back(e.text);
  return out;
}
size_t ZUNOEventRecorder::Count(ZUNOEventKind kind) { return Texts(kind).size(); }
void ZUNOEventRecorder::Clear() {
  std::lock_guard<std::mutex> lock(storeMutex());
  store().clear();
}

void ZUNODeferredReports::Replay() const {
  // Going through Record means that a replay inside another scope lands in that scope's buffer,
  // not in the shared list.
  for (const ZUNOEventRecord& e : events) ZUNOEventRecorder::Record(e.kind, e.text);
  Zk_ErrMgr::RecordReports(assertions, assertionCount);
}

// Keeps a pointer to the buffer, so the buffer must outlive the scope. Scopes nest: the one
// already active is remembered and takes over again at the end.
ZUNODeferredReportsScope::ZUNODeferredReportsScope(ZUNODeferredReports& into) : previous_(t_deferred) {
  t_deferred = &into;
  Zk_ErrMgr::DeferOnThisThread(&into.assertions, &into.assertionCount);
}

// Must run on the thread that made the scope, and nested scopes must end in reverse order, since
// the restored pointer belongs to that thread.
ZUNODeferredReportsScope::~ZUNODeferredReportsScope() {
  t_deferred = previous_;
  if (previous_)
    Zk_ErrMgr::DeferOnThisThread(&previous_->assertions, &previous_->assertionCount);
  else
    Zk_ErrMgr::DeferOnThisThread(nullptr, nullptr);
}
const char* ZUNOEventRecorder::KindName(ZUNOEventKind kind) {
  switch (kind) {
    case ZUNOEventKind::Error: return "error";
    case ZUNOEventKind::Warning: return "warning";
    case ZUNOEventKind::Debug: return "debug";
    case ZUNOEventKind::Info: return "info";
    case ZUNOEventKind::ConversionStage: return "stage";
    case ZUNOEventKind::StageFinished: return "stage_finished";
    case ZUNOEventKind::StartEntity: return "start";
    case ZUNOEventKind::Library: return "library";
    case ZUNOEventKind::StartRepair: return "repair";
  }
  // Reached only by a value outside the cases above.
  return "event";
}

void ZUNOErrorEvent::Fire(const ZUNOString& message) { ZUNOEventRecorder::Record(ZUNOEventKind::Error, message.toUTF8()); }
// A null message is recorded as an empty text, because a std::string cannot be built from a null
// pointer.
void ZUNOErrorEvent::Fire(const char* message) { ZUNOEventRecorder::Record(ZUNOEventKind::Error, message ? message : ""); }

void ZUNOWarning::Printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  ZUNOEventRecorder::Record(ZUNOEventKind::Warning, vformat(format, args));
  va_end(args);
}

void ZUNODebug::Printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  ZUNOEventRecorder::Record(ZUNOEventKind::Debug, vformat(format, args));
  va_end(args);
}

void ZUNOInfo::PrintfAsItIs(const char* format, ...) {
  if (!format) return;
  // %ls converts through the character type of the thread's locale; under a
  // UTF-8 one every wide text converts instead of failing the whole line.
  locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  // uselocale changes only the calling thread, so other threads keep their locale. If the UTF-8
  // locale cannot be made, formatting goes on under the current one.
  locale_t previous = utf8 ? uselocale(utf8) : static_cast<locale_t>(0);
  va_list args;
  va_start(args, format);
  std::string text = vformat(format, args);
  va_end(args);
  if (utf8) {
    // The old locale must be back in place before the new one is freed, as a locale in use may not
    // be released.
    uselocale(previous);
    freelocale(utf8);
  }
  ZUNOEventRecorder::Record(ZUNOEventKind::Info, std::move(text));
}

void KELMEventBus::Fire(const KELMConversionStageEvent& event) {
  char numbers[96];
  // The leading space separates the numbers from the stage name, as in "Read count=3 weight=0.5
  // flag=1".
  std::snprintf(numbers, sizeof numbers, " count=%d weight=%g flag=%d", event.GetCount(), event.GetWeight(),
                event.GetFlag() ? 1 : 0);
  ZUNOEventRecorder::Record(event.IsFinished() ? ZUNOEventKind::StageFinished : ZUNOEventKind::ConversionStage,
                            event.GetStageName().toUTF8() + numbers);
}

// Joins the parts with commas, as in "Read, Face, 3".
void ZUNOStartTranslateEntityEvent::Fire(const ZUNOString& stage, const ZUNOString& entity, int index) {
  ZUNOEventRecorder::Record(ZUNOEventKind::StartEntity,
                            stage.toUTF8() + ", " + entity.toUTF8() + ", " + std::to_string(index));
}

void ZUNOStartTranslateRepairEvent::Fire(const ZUNOString& stage, const ZUNOString& kind, int count) {
  ZUNOEventRecorder::Record(ZUNOEventKind::StartRepair,
                            stage.toUTF8() + ", " + kind.toUTF8() + ", " + std::to_string(count));
}

bool ZUNOIxoSystem::IsActivated() { return g_activated; }
void ZUNOIxoSystem::SetActivated(bool on) { g_activated = on; }
bool ZUNOMProcSystemBase::IsChildProcess() { return g_childProcess; }
void ZUNOMProcSystemBase::SetChildProcess(bool on) { g_childProcess = on; }
