#include <cstdio>

int main() {
    std::printf("pko %s\n", PKO_VERSION);
    return 0;
}
