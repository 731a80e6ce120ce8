#pragma once

#include <QElapsedTimer>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace whiskerly::testing {

// What a body did in a forked child: its answer, how far its resident memory rose above
// where the child started, and how long it took.
struct ChildRun {
    std::string answer;
    long peakGrowthMiB = -1;
    long elapsedMs = -1;
    bool exited = false;
};

namespace childpeak {

inline long residentKiB() {
    long pages = 0, resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return -1;
    const int read = std::fscanf(statm, "%ld %ld", &pages, &resident);
    std::fclose(statm);
    return read == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

inline bool writeAll(int fd, const std::string& text) {
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += size_t(n);
    }
    return true;
}

}  // namespace childpeak

// Runs `body` in a forked child, so that its peak memory is its own and a runaway allocation
// never reaches the test process. The child shares the parent's pages at first; the growth is
// measured from its resident size at the start. The body must not need other threads of the
// parent (a forked child has only the calling thread). A child still running after
// `watchdogSeconds` is killed, so a runaway never hangs the suite.
inline ChildRun inChild(const std::function<std::string()>& body, unsigned watchdogSeconds = 20) {
    int channel[2];
    if (::pipe(channel) != 0) return {};
    const pid_t pid = ::fork();
    if (pid < 0) return {};
    if (pid == 0) {
        ::close(channel[0]);
        ::alarm(watchdogSeconds);
        const long before = childpeak::residentKiB();
        QElapsedTimer timer;
        timer.start();
        const std::string answer = body();
        const long elapsed = long(timer.elapsed());
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        const long growth = (usage.ru_maxrss - before) / 1024;
        childpeak::writeAll(channel[1], std::to_string(growth) + " " + std::to_string(elapsed) + " " + answer);
        ::_exit(0);  // no test teardown and no atexit handlers in the child
    }
    ::close(channel[1]);
    std::string text;
    char buffer[512];
    ssize_t n = 0;
    while ((n = ::read(channel[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) text.append(buffer, size_t(n));
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    ChildRun run;
    run.exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    long growth = -1, elapsed = -1;
    int consumed = 0;
    if (std::sscanf(text.c_str(), "%ld %ld %n", &growth, &elapsed, &consumed) >= 2) {
        run.peakGrowthMiB = growth;
        run.elapsedMs = elapsed;
        run.answer = text.substr(size_t(consumed));
    }
    return run;
}

}  // namespace whiskerly::testing
