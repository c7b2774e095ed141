#include <cstdio>
int main() {
  std::puts("{\"result\":\"none\"}");
  return 0;
}
