/* The floor for the reader's start-up: a C program that reads exactly the
 * files the reader reads before its title screen, each once and whole (the
 * twenty font files of the font folder, then the collection's description
 * when it has one and its four data files), and does nothing with the bytes.
 * Whatever the reader spends beyond this is its own (loader, libraries,
 * checks, tables, screens).
 *   bare_reader DATA_DIR [FONT_DIR]    (FONT_DIR: DATA_DIR when not given) */
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

static char buffer[1 << 16];

/* Reads the file whole; returns its bytes, or -1 when it is not there. */
static long readAll(const char* dir, const char* name) {
    char path[4096];
    snprintf(path, sizeof path, "%s/%s", dir, name);
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    long total = 0;
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) total += n;
    close(fd);
    return total;
}

int main(int argc, char** argv) {
    static const char* data[] = {"VERSE.DAT", "GHCODE.DAT", "AROOZ.DAT", "MTD.DAT"};
    const char* dir = argc > 1 ? argv[1] : ".";
    const char* fonts = argc > 2 ? argv[2] : dir;
    long total = 0;
    for (int set = 1; set <= 10; ++set) {
        char letter[16], digit[16];
        snprintf(letter, sizeof letter, "BAH%d.FNT", set);
        snprintf(digit, sizeof digit, "NUM%d.FNT", set - 1);
        long a = readAll(fonts, letter), b = readAll(fonts, digit);
        if (a < 0 || b < 0) {
            fprintf(stderr, "bare_reader: the font set %d is not in %s\n", set, fonts);
            return 1;
        }
        total += a + b;
    }
    long description = readAll(dir, "DIVAN.DAT");
    if (description > 0) total += description;
    for (int i = 0; i < 4; ++i) {
        long n = readAll(dir, data[i]);
        if (n < 0) {
            fprintf(stderr, "bare_reader: %s/%s: missing\n", dir, data[i]);
            return 1;
        }
        total += n;
    }
    printf("%ld bytes\n", total);
    return 0;
}
