/* Whole-process timings of a few commands, run in turns (A B C A B C ...) so
 * that the load of a shared machine falls on all of them alike. Each command
 * is one argument, split at blanks; its output goes to /dev/null. Prints per
 * command the median wall time with its quartiles, the median CPU time (user +
 * system of the child), and the ratio of its medians to the first command's,
 * and the median of the per-turn ratios.
 *   paired RUNS "CMD_A ARGS" "CMD_B ARGS" ... */
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

enum { kMaxCommands = 8, kMaxArgs = 32 };

static int compare(const void* a, const void* b) {
    double x = *(const double*)a, y = *(const double*)b;
    return (x > y) - (x < y);
}

/* The q-quantile of n values (sorted in place). */
static double quantile(double* v, int n, double q) {
    qsort(v, (size_t)n, sizeof *v, compare);
    return v[(int)(q * (n - 1) + 0.5)];
}

static double seconds(struct timeval t) { return (double)t.tv_sec + (double)t.tv_usec * 1e-6; }

/* Runs argv once; wall and CPU seconds. False when it fails. */
static int runOnce(char** argv, posix_spawn_file_actions_t* actions, double* wall, double* cpu) {
    struct timespec a, b;
    pid_t pid;
    clock_gettime(CLOCK_MONOTONIC, &a);
    if (posix_spawn(&pid, argv[0], actions, NULL, argv, environ) != 0) return 0;
    int status;
    struct rusage usage;
    if (wait4(pid, &status, 0, &usage) != pid) return 0;
    clock_gettime(CLOCK_MONOTONIC, &b);
    *wall = (double)(b.tv_sec - a.tv_sec) + (double)(b.tv_nsec - a.tv_nsec) * 1e-9;
    *cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int main(int argc, char** argv) {
    if (argc < 3 || argc - 2 > kMaxCommands) {
        fprintf(stderr, "usage: paired RUNS \"COMMAND ARGS\"... (at most %d commands)\n",
                kMaxCommands);
        return 2;
    }
    int runs = atoi(argv[1]), count = argc - 2, warmup = runs / 10 + 5;
    if (runs < 1) runs = 1;
    char* args[kMaxCommands][kMaxArgs + 1];
    for (int c = 0; c < count; ++c) {
        int n = 0;
        for (char* word = strtok(argv[c + 2], " "); word && n < kMaxArgs; word = strtok(NULL, " "))
            args[c][n++] = word;
        args[c][n] = NULL;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    double* wall = calloc((size_t)(count * runs), sizeof *wall);
    double* cpu = calloc((size_t)(count * runs), sizeof *cpu);
    double* ratio = calloc((size_t)(count * runs), sizeof *ratio);
    for (int r = -warmup; r < runs; ++r)
        for (int k = 0; k < count; ++k) {
            /* Each turn starts one command further on, so that no command
             * always runs right after the same other one. */
            const int c = (k + (r + warmup)) % count;
            double w, u;
            if (!runOnce(args[c], &actions, &w, &u)) {
                fprintf(stderr, "paired: %s failed\n", args[c][0]);
                return 1;
            }
            if (r < 0) continue;
            wall[c * runs + r] = w;
            cpu[c * runs + r] = u;
        }
    for (int c = 0; c < count; ++c)
        for (int r = 0; r < runs; ++r) ratio[c * runs + r] = wall[c * runs + r] / wall[r];
    double base = 0, baseCpu = 0;
    for (int c = 0; c < count; ++c) {
        double* w = wall + c * runs;
        double median = quantile(w, runs, 0.5), low = quantile(w, runs, 0.25),
               high = quantile(w, runs, 0.75), cpuMedian = quantile(cpu + c * runs, runs, 0.5),
               turn = quantile(ratio + c * runs, runs, 0.5);
        if (c == 0) base = median, baseCpu = cpuMedian;
        printf(
            "%-12s %7.3f ms median (%.3f-%.3f)  CPU %.3f ms  ratio %.2f x wall, %.2f x CPU, "
            "%.2f x per turn\n",
            args[c][0] + (strrchr(args[c][0], '/') ? strrchr(args[c][0], '/') - args[c][0] + 1 : 0),
            median * 1e3, low * 1e3, high * 1e3, cpuMedian * 1e3, median / base,
            cpuMedian / baseCpu, turn);
    }
    return 0;
}
