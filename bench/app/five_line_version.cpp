// The yardstick of `pko --version`: the few lines of C++ that print a line through the
// standard library, and so load it as pko's launcher does.
#include <iostream>

int main() { std::cout << "pko 1.0\n"; }
