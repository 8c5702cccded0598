// Writes the filled-in order of the README's screenshot into the file named by the one
// argument.
#include <cstdio>

#include "order/order_files.h"
#include "sample_order.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: write_sample_order ORDER.zet\n", stderr);
        return 2;
    }
    if (pko::WriteOrderFile(argv[1], pko::test::SampleOrder())) {
        std::fprintf(stderr, "write_sample_order: %s\n", argv[1]);
        return 1;
    }
    return 0;
}
