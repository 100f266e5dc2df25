// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
// Times two programs to their first frame, side by side: RUNS runs of each,
// alternating which goes first, each program started with
// PECUNETTE_FIRST_FRAME set so that it prints the CLOCK_MONOTONIC moment of its
// first frame with its peak memory, then its resident memory once idle.
// Prints the medians of each and their ratios (first program / second).
//   startup_bench RUNS IDLE_MS -- PROGRAM ARGS... -- YARDSTICK ARGS...
// bench/startup.sh runs it under Xvfb and on the offscreen platform.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

struct Run {
    double ms = 0;  // from just before the spawn to the first frame
    double peakMiB = 0;  // VmHWM at the first frame
    double idleMiB = 0;  // VmRSS once idle after it
};

long long monotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

bool runOnce(const std::vector<char *> &command, Run &run)
{
    int out[2];
    if (pipe(out) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // Their warnings would only drown the figures.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const long long start = monotonicNs();
    const int spawned = posix_spawn(&pid, command[0], &actions, nullptr, command.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return false;
    }
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;)
        if (n > 0)
            text.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    long long frameNs = 0;
    long peak = 0;
    long idle = 0;
    const char *first = std::strstr(text.c_str(), "first-frame ");
    const char *last = std::strstr(text.c_str(), "idle ");
    if (!first || !last || std::sscanf(first, "first-frame %lld %ld", &frameNs, &peak) != 2 ||
        std::sscanf(last, "idle %ld", &idle) != 1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    run.ms = double(frameNs - start) / 1e6;
    run.peakMiB = double(peak) / 1024;
    run.idleMiB = double(idle) / 1024;
    return true;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char **argv)
{
    std::vector<std::vector<char *>> commands(1);
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            if (!commands.back().empty())
                commands.emplace_back();
            continue;
        }
        commands.back().push_back(argv[i]);
    }
    const int runs = argc > 1 ? std::atoi(argv[1]) : 0;
    if (argc < 3 || runs <= 0 || commands.size() != 2 || commands[0].empty() || commands[1].empty()) {
        std::fprintf(stderr, "usage : startup_bench RUNS IDLE_MS -- PROGRAMME ARGS... -- ETALON ARGS...\n");
        return 2;
    }
    for (auto &command : commands)
        command.push_back(nullptr);
    setenv("PECUNETTE_FIRST_FRAME", argv[2], 1);

    // One of each first, unmeasured: the disk and font caches warm for both alike.
    std::vector<Run> results[2];
    for (int side = 0; side < 2; ++side) {
        Run warm;
        if (!runOnce(commands[size_t(side)], warm)) {
            std::fprintf(stderr, "startup_bench : %s n'a pas annoncé sa première image\n", commands[size_t(side)][0]);
            return 1;
        }
    }
    for (int i = 0; i < runs; ++i) {
        // Alternated, so that neither always runs in the other's wake.
        for (int step = 0; step < 2; ++step) {
            const int side = (i + step) % 2;
            Run run;
            if (!runOnce(commands[size_t(side)], run)) {
                std::fprintf(stderr, "startup_bench : %s a échoué\n", commands[size_t(side)][0]);
                return 1;
            }
            results[side].push_back(run);
        }
    }
    auto column = [&](int side, double Run::*field) {
        std::vector<double> values;
        for (const Run &run : results[side])
            values.push_back(run.*field);
        return median(values);
    };
    struct Figure {
        const char *name;
        double Run::*field;
        const char *unit;
    };
    const Figure figures[] = {
        {"first frame", &Run::ms, "ms"}, {"peak memory", &Run::peakMiB, "MiB"}, {"idle memory", &Run::idleMiB, "MiB"}};
    for (const Figure &figure : figures) {
        const double program = column(0, figure.field);
        const double yardstick = column(1, figure.field);
        std::printf("  %-12s %8.1f %-3s  yardstick %8.1f %-3s  ratio %.2f\n", figure.name, program, figure.unit,
                    yardstick, figure.unit, program / yardstick);
    }
    return 0;
}
