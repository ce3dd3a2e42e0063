// Host program: drives one document on a JT file the way the host would.
//
//   jthost [--option NAME=VALUE]... [--direct] [--lod N] [--tree]
//          [--visualization] [--active] FILE.jt
//
// Prints one "key: value" line per fact, then the recorded events. Exit 0 on
// success, 1 when the document could not be made or the file is not there,
// 2 on a usage error.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ZUNOConverter.h"
#include "ZUNODocument.h"
#include "ZUNOEvents.h"
#include "ZUNOFile.h"
#include "ZUNOJTEntryPoints.h"
#include "ZUNOOption.h"

namespace {
struct Settings {
  ZUNOOptions userOptions;
  bool direct = false;
  bool tree = false;
  bool visualization = false;
  bool active = false;
  const char* file = nullptr;
};

int usage(const char* problem) {
  std::fprintf(stderr, "jthost: %s\n", problem);
  std::fprintf(stderr,
               "usage: jthost [--option NAME=VALUE]... [--direct] [--lod N] [--tree] [--visualization] [--active] "
               "FILE.jt\n");
  return 2;
}

bool parseInt(const char* text, int& out) {
  if (!*text) return false;
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (errno != 0 || *end || v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

// VALUE is true, false or a decimal integer.
bool addOption(ZUNOOptions& options, const std::string& name, const char* value) {
  if (name.empty()) return false;
  ZUNOString key = ZUNOString::FromUTF8(name);
  int n = 0;
  if (std::strcmp(value, "true") == 0)
    options.Add(ZUNOOption(key, true));
  else if (std::strcmp(value, "false") == 0)
    options.Add(ZUNOOption(key, false));
  else if (parseInt(value, n))
    options.Add(ZUNOOption(key, n));
  else
    return false;
  return true;
}

// Returns 0 when the arguments parse, else the usage exit code.
int parse(int argc, char** argv, Settings& s) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--option" || a == "--lod") {
      if (i + 1 >= argc) return usage(("missing value after " + a).c_str());
      const char* v = argv[++i];
      if (a == "--lod") {
        int n = 0;
        if (!parseInt(v, n)) return usage("--lod needs an integer");
        s.userOptions.Add(ZUNOOption(ZUNOString(ZUNOOptionName::LODIdentifier), n));
        continue;
      }
      const char* eq = std::strchr(v, '=');
      if (!eq || !addOption(s.userOptions, std::string(v, eq), eq + 1))
        return usage("--option needs NAME=VALUE with VALUE true, false or an integer");
    } else if (a == "--direct") {
      s.direct = true;
    } else if (a == "--tree") {
      s.tree = true;
    } else if (a == "--visualization") {
      s.visualization = true;
    } else if (a == "--active") {
      s.active = true;
    } else if (a.size() > 1 && a[0] == '-') {
      return usage(("unknown option " + a).c_str());
    } else if (s.file) {
      return usage("more than one file given");
    } else {
      s.file = argv[i];
    }
  }
  return s.file ? 0 : usage("no file given");
}

void printEvents() {
  for (const auto& e : ZUNOEventRecorder::Events()) {
    std::string text = e.text;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    for (size_t p = 0; (p = text.find('\n', p)) != std::string::npos; p += 2) text.replace(p, 1, "\\n");
    std::printf("%s: %s\n", ZUNOEventRecorder::KindName(e.kind), text.c_str());
  }
}
}  // namespace

int main(int argc, char** argv) {
  Settings s;
  if (int rc = parse(argc, argv, s)) return rc;
  ZUNOIxoSystem::SetActivated(s.active);

  int exitCode = 0;
  std::printf("file: %s\n", s.file);
  {
    ZUNODocument* raw = nullptr;
    uint32_t made = s.direct ? ZUNOJTDirectReaderCreateDocument(&raw) : ZUNOJTReaderCreateDocument(&raw);
    if (made != 0 || !raw) {
      std::printf("result: 0x%x\n", made);
      printEvents();
      return 1;
    }
    ZUNOReferenceHandle hold(raw);  // the host's reference; released at the end of this block

    ZUNOFileHandle file(new ZUNOFile(ZUNOFilePath(s.file)));
    raw->SetFileHandle(file);
    raw->SetUserOptions(s.userOptions);
    ZUNOConverter context;
    context.SetUserOptions(s.userOptions);
    raw->SetTranslationContext(&context);

    ZUNOString type;
    raw->GetType(type);
    std::printf("type: %s\n", type.toUTF8().c_str());
    if (!file->IsValidFile()) {
      std::fprintf(stderr, "jthost: %s is not a readable file\n", s.file);
      exitCode = 1;
    }
  }
  printEvents();
  return exitCode;
}
