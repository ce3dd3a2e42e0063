// Host reporting services. Everything goes to one process-wide recorder that
// tests read and clear and the host program prints.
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
  // The text is logged as it stands.
  static void PrintfAsItIs(const char* text);
};

struct ZUNOConversionStageEvent {
  static void Fire(const ZUNOString& stage);
  static void SetFinished(const ZUNOString& stage);
};

struct ZUNOStartTranslateEntityEvent {
  static void Fire(const ZUNOString& entity);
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
