/* journal_floor FOLDER: the least a journal of FOLDER's order files can cost - list the
 * folder, then open, read the first 1248 bytes of and close every ".zet" file - for timing
 * `pko --journal` against. */
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: journal_floor FOLDER\n");
        return 2;
    }
    DIR* folder = opendir(argv[1]);
    if (folder == NULL) {
        perror(argv[1]);
        return 1;
    }
    char image[1248];
    unsigned long bytes = 0;
    for (struct dirent* entry; (entry = readdir(folder)) != NULL;) {
        const size_t length = strlen(entry->d_name);
        if (length < 4 || strcasecmp(entry->d_name + length - 4, ".zet") != 0) continue;
        const int fd = openat(dirfd(folder), entry->d_name, O_RDONLY);
        if (fd < 0) continue;
        const ssize_t got = read(fd, image, sizeof image);
        if (got > 0) bytes += (unsigned long)got;
        close(fd);
    }
    closedir(folder);
    printf("%lu\n", bytes);
    return 0;
}
