// Host reporting services. Everything goes to one process-wide recorder that
// tests read and clear and the host program prints; threads may fire at once.
#pragma once
#include <string>
#include <vector>

#include "ZUNOString.h"

enum class ZUNOEventKind {
  Error,            // ZUNOErrorEvent::Fire
  Warning,          // ZUNOWarning::Printf
  Debug,            // ZUNODebug::Printf
  Info,             // ZUNOInfo::PrintfAsItIs (the information log)
  ConversionStage,  // conversion-stage event started
  StageFinished,    // conversion-stage event finished
  StartEntity,      // ZUNOStartTranslateEntityEvent::Fire
  Library,          // library loader activity
  StartRepair,      // ZUNOStartTranslateRepairEvent::Fire
};

struct ZUNOEventRecord {
  ZUNOEventKind kind;
  std::string text;
};

class ZUNOEventRecorder {
public:
  static void Record(ZUNOEventKind kind, std::string text);
  static const std::vector<ZUNOEventRecord>& Events();
  static std::vector<std::string> Texts(ZUNOEventKind kind);
  static size_t Count(ZUNOEventKind kind);
  static void Clear();
  static const char* KindName(ZUNOEventKind kind);
};

// Events and assertion reports that a thread fired while a
// ZUNODeferredReportsScope was alive on it, kept in their order for the
// thread that owns the work to record later.
struct ZUNODeferredReports {
  std::vector<ZUNOEventRecord> events;
  std::vector<std::string> assertions;  // "file:line", at most Zk_ErrMgr::kMaxReports
  size_t assertionCount = 0;
  // Records them now, in order, as if they were fired here.
  void Replay() const;
};

// While alive, what the constructing thread fires goes into the given
// reports instead of the process-wide records.
class ZUNODeferredReportsScope {
public:
  explicit ZUNODeferredReportsScope(ZUNODeferredReports& into);
  ~ZUNODeferredReportsScope();
  ZUNODeferredReportsScope(const ZUNODeferredReportsScope&) = delete;
  ZUNODeferredReportsScope& operator=(const ZUNODeferredReportsScope&) = delete;

private:
  ZUNODeferredReports* previous_;
};

struct ZUNOErrorEvent {
  // The message is taken as it stands (never as a format).
  static void Fire(const ZUNOString& message);
  static void Fire(const char* message);
};

struct ZUNOWarning {
  static void Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
};

struct ZUNODebug {
  static void Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
};

struct ZUNOInfo {
  // printf formatting (wide %ls arguments are written as UTF-8); the result
  // goes to the information log as it stands, with no prefix.
  static void PrintfAsItIs(const char* format, ...) __attribute__((format(printf, 1, 2)));
};

// A conversion stage with its number of steps and its share of the whole
// translation. Firing records "NAME count=N weight=W flag=F" as a stage
// event, or as a finished-stage event once SetFinished was called.
class KELMConversionStageEvent {
public:
  KELMConversionStageEvent(const ZUNOString& name, int count, double weight, bool flag)
      : name_(name), count_(count), weight_(weight), flag_(flag) {}
  virtual ~KELMConversionStageEvent() = default;

  void SetFinished() { finished_ = true; }
  bool IsFinished() const { return finished_; }
  const ZUNOString& GetStageName() const { return name_; }
  int GetCount() const { return count_; }
  double GetWeight() const { return weight_; }
  bool GetFlag() const { return flag_; }

private:
  ZUNOString name_;
  int count_;
  double weight_;
  bool flag_;
  bool finished_ = false;
};

class ZUNOConversionStageEvent : public KELMConversionStageEvent {
public:
  using KELMConversionStageEvent::KELMConversionStageEvent;
};

struct KELMEventBus {
  static void Fire(const KELMConversionStageEvent& event);
};

struct ZUNOStartTranslateEntityEvent {
  // Records "STAGE, ENTITY, INDEX".
  static void Fire(const ZUNOString& stage, const ZUNOString& entity, int index);
};

struct ZUNOStartTranslateRepairEvent {
  // Records "STAGE, KIND, COUNT".
  static void Fire(const ZUNOString& stage, const ZUNOString& kind, int count);
};

// Host system flags, false by default; tests and the host program set them.
struct ZUNOIxoSystem {
  static bool IsActivated();
  static void SetActivated(bool on);
};

struct ZUNOMProcSystemBase {
  static bool IsChildProcess();
  static void SetChildProcess(bool on);
};
