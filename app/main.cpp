#include <cstdio>

int main() {
  std::puts("Roadside Market: the runtime arrives with the command line.");
  return 0;
}
