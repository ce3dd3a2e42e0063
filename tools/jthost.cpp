// Host program: drives one document on a JT file the way the host would.
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: jthost [options] FILE.jt\n");
    return 2;
  }
  std::printf("file: %s\n", argv[argc - 1]);
  return 0;
}
