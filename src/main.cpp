#include <iostream>

int main() {
  std::cout << "Sudsword\n";
  return 0;
}
