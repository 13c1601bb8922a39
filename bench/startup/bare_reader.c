/* The floor for the reader's start-up: a C program that opens the four data
 * files of a collection, reads each whole and prints one line. Whatever the
 * reader spends beyond this is its own (loader, checks, tables, screens). */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char** argv) {
    static const char* names[] = {"VERSE.DAT", "GHCODE.DAT", "AROOZ.DAT", "MTD.DAT"};
    static char buffer[1 << 16];
    const char* dir = argc > 1 ? argv[1] : ".";
    unsigned long total = 0, sum = 0;
    for (int i = 0; i < 4; ++i) {
        char path[4096];
        snprintf(path, sizeof path, "%s/%s", dir, names[i]);
        int fd = open(path, O_RDONLY);
        if (fd < 0) {
            perror(path);
            return 1;
        }
        ssize_t n;
        while ((n = read(fd, buffer, sizeof buffer)) > 0) {
            total += (unsigned long)n;
            for (ssize_t k = 0; k < n; ++k) sum += (unsigned char)buffer[k];
        }
        close(fd);
    }
    printf("%lu bytes, sum %lu\n", total, sum);
    return 0;
}
