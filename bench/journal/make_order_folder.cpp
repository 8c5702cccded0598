// make_order_folder COUNT FOLDER: a folder of order files for timing the journal as a whole
// program (`pko --journal`, the window) against the floor of reading the same files.
#include <cstdio>
#include <cstdlib>

#include "order_folder.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_order_folder COUNT FOLDER\n");
        return 2;
    }
    pko::bench::MakeOrderFolder(argv[2], std::atoi(argv[1]));
    return 0;
}
