// The floor the command line is measured against: read a file whole and
// convert every line with strtod, nothing else. Prints the sum so that the
// work cannot be left out.
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::FILE* f = std::fopen(argv[1], "rb");
  if (!f) return 2;
  std::string text;
  char buf[1 << 16];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  std::fclose(f);
  double sum = 0;
  const char* p = text.c_str();
  const char* end = p + text.size();
  while (p < end) {
    char* stop;
    sum += std::strtod(p, &stop);
    p = stop;
    while (p < end && *p != '\n') ++p;
    ++p;
  }
  std::printf("%g\n", sum);
  return 0;
}
