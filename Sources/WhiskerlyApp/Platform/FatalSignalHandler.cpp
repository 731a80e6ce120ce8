/*
 * Turns a fatal signal into a small JSON file in a folder chosen beforehand, then lets the signal
 * end the process. install() does the work that is not allowed inside a signal handler: it copies
 * the folder and version into static buffers, finds the address range of its own image, sets up
 * the alternate stack and only then arms the signals. When one arrives, handler() notes its
 * thread, record() builds the text with Writer in those static buffers and writes the file, and
 * the signal is raised again.
 */
#include "Platform/FatalSignalHandler.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <time.h>
#include <unistd.h>

namespace whiskerly::FatalSignalHandler {

namespace {

// Only what POSIX lists as async-signal-safe runs in the handler: clock_gettime, open, write,
// fsync, close, link, unlink, getpid, raise. No allocation, no stdio, no locale, no Qt.
constexpr size_t pathCapacity = 4096;
// The fixed text with its numbers takes under 200 bytes and the version at most 127, so a record
// fits without being cut.
constexpr size_t bufferCapacity = 1024;
constexpr size_t altStackSize = 64 * 1024;
constexpr int fatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

// install() fills these before any signal is armed; the handler only reads them.
char folderPath[pathCapacity];
size_t folderLength = 0;
char version[128];
uintptr_t imageBase = 0;
uintptr_t imageEnd = 0;  // past the last loaded segment of our own image
char payload[bufferCapacity];
// install() accepts folder names shorter than 4032 bytes, and the longest name added here is 40
// bytes ("/diagnostic-", a 20-character time, "_99" and ".json"), so neither path is ever cut.
// Recheck this sum when a name gets longer.
char partialPath[pathCapacity + 64];
char finalPath[pathCapacity + 64];
// Kernel id of the thread that entered the handler; 0 until then, and not reset afterwards.
std::atomic<pid_t> handlingThread{0};
std::atomic<bool> installed{false};

// Appends to a fixed buffer without allocating. One byte is kept for the terminator, so the buffer
// is a valid C string after each call; text that does not fit is dropped silently.
struct Writer {
    char* buffer;
    size_t capacity;
    size_t length = 0;
    void put(const char* text) {
        while (*text && length + 1 < capacity) buffer[length++] = *text++;
        buffer[length] = '\0';
    }
    void putChar(char c) {
        if (length + 1 < capacity) buffer[length++] = c;
        buffer[length] = '\0';
    }
    // Digits come out lowest first, are padded with zeros up to `width`, and are then written
    // backwards: 7 with width 2 is stored as "7", "0" and written as "07". The do-while makes a
    // value of 0 print one digit.
    void putNumber(unsigned long long value, int width = 0, int base = 10) {
        char digits[32];
        int n = 0;
        do {
            const int d = static_cast<int>(value % static_cast<unsigned>(base));
            digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
            value /= static_cast<unsigned>(base);
        } while (value && n < 32);
        while (n < width && n < 32) digits[n++] = '0';
        while (n) putChar(digits[--n]);
    }
};

const char* signalName(int sig) {
    switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
    default: return "unknown";
    }
}

// Days since 1970-01-01 to a civil date (Howard Hinnant's algorithm), without the C library.
void civil(long long days, long long& y, unsigned& m, unsigned& d) {
    // Moves day 0 to 0000-03-01, so that a leap day falls at the end of a counted year. Day 0 of
    // 1970 becomes 719468: era 4, day 135080 of the era, year 369 of it, day 306 of that year,
    // month index 10. That gives day 1, month 1 and year 1969, which the last line raises to 1970.
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    if (m <= 2) ++y;
}

// "2026-12-15T02:09:32Z"; with `fileForm` the colons are dashes.
void putUtc(Writer& w, time_t seconds, bool fileForm) {
    // The time of day is what remains after whole days: 7772 seconds give 7772 / 3600 = 2 hours,
    // 129 % 60 = 9 minutes and 32 seconds, "02:09:32".
    const long long days = seconds / 86400;
    const long long rest = seconds % 86400;
    long long y;
    unsigned m, d;
    civil(days, y, m, d);
    w.putNumber(static_cast<unsigned long long>(y), 4);
    w.putChar('-');
    w.putNumber(m, 2);
    w.putChar('-');
    w.putNumber(d, 2);
    w.putChar('T');
    w.putNumber(static_cast<unsigned long long>(rest / 3600), 2);
    w.putChar(fileForm ? '-' : ':');
    w.putNumber(static_cast<unsigned long long>(rest / 60 % 60), 2);
    w.putChar(fileForm ? '-' : ':');
    w.putNumber(static_cast<unsigned long long>(rest % 60), 2);
    w.putChar('Z');
}

// The address at which the signal interrupted the thread. On other processors it is 0, which lies
// outside the image range, so record() leaves the offset out.
uintptr_t programCounter(void* context) {
#if defined(__x86_64__)
    return static_cast<uintptr_t>(static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return static_cast<uintptr_t>(static_cast<ucontext_t*>(context)->uc_mcontext.pc);
#else
    (void)context;
    return 0;
#endif
}

// write() may take only part of the data or be interrupted by another signal, so it repeats until
// all is written. A return of 0 counts as failure, since retrying could loop forever.
bool writeAll(int fd, const char* data, size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

void record(int sig, void* context) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const uintptr_t pc = programCounter(context);

    Writer json{payload, bufferCapacity};
    json.put("{\"timeStampEnd\":\"");
    putUtc(json, now.tv_sec, false);
    json.put("\",\"crashDiagnostics\":[{\"diagnosticMetaData\":{\"signal\":");
    json.putNumber(static_cast<unsigned long long>(sig));
    json.put(",\"exceptionType\":\"");
    json.put(signalName(sig));
    json.put("\",\"appVersion\":\"");
    json.put(version);
    json.put("\"");
    // An address in a library (abort's raise, a kill from outside) has no offset in our image.
    if (pc >= imageBase && pc < imageEnd) {
        // Relative to the load address, which changes from run to run, so the same place in the
        // program gives the same offset each time.
        json.put(",\"programCounterOffset\":\"0x");
        json.putNumber(pc - imageBase, 0, 16);
        json.put("\"");
    }
    json.put("}}]}\n");

    // Written under a hidden temporary name first and linked to its final name only after fsync()
    // succeeds, so a file named "diagnostic-" is always complete. O_EXCL refuses a leftover of the
    // same process id; then nothing is recorded.
    Writer partial{partialPath, sizeof partialPath};
    partial.put(folderPath);
    partial.put("/.partial-crash-");
    partial.putNumber(static_cast<unsigned long long>(getpid()));
    const int fd = ::open(partialPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const bool written = writeAll(fd, payload, json.length) && ::fsync(fd) == 0;
    ::close(fd);
    if (written) {
        // link() never replaces: a crash in the same second as another takes the next free name.
        for (int n = 1; n < 100; ++n) {
            Writer name{finalPath, sizeof finalPath};
            name.put(folderPath);
            name.put("/diagnostic-");
            putUtc(name, now.tv_sec, true);
            if (n > 1) {
                name.putChar('_');
                name.putNumber(static_cast<unsigned long long>(n));
            }
            name.put(".json");
            // Only a name already taken leads to another try, with "_2" up to "_99"; any other
            // error would recur, so the loop gives up.
            if (::link(partialPath, finalPath) == 0 || errno != EEXIST) break;
        }
    }
    ::unlink(partialPath);
}

// The signal stays blocked while its handler runs, so the one raised at the end is delivered once
// the handler returns.
void handler(int sig, siginfo_t*, void* context) {
    handlingThread.store(static_cast<pid_t>(syscall(SYS_gettid)));
    const int savedErrno = errno;
    record(sig, context);
    errno = savedErrno;
    // SA_RESETHAND put the default action back: the signal, raised again, ends the process as it
    // would have without us (a core dump where the system keeps them).
    raise(sig);
}

}  // namespace

bool install(const QString& folder, const QString& appVersion) {
    // A second call changes nothing, even with another folder or version.
    if (installed.load()) return true;
    const QByteArray path = folder.toLocal8Bit();
    // An empty name is refused too. The 64 bytes held back leave room for the terminator and the
    // file names that record() adds.
    if (path.isEmpty() || static_cast<size_t>(path.size()) >= pathCapacity - 64) return false;
    std::memcpy(folderPath, path.constData(), static_cast<size_t>(path.size()));
    folderPath[path.size()] = '\0';
    folderLength = static_cast<size_t>(path.size());
    // The version goes into JSON: keep plain printable characters only.
    QByteArray v = appVersion.toUtf8().left(sizeof version - 1);
    for (char& c : v)
        if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20) c = '?';
    std::memcpy(version, v.constData(), static_cast<size_t>(v.size()));
    version[v.size()] = '\0';

    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&install), &info) != 0) {
        imageBase = reinterpret_cast<uintptr_t>(info.dli_fbase);
        // Looks for the loaded object whose lowest segment starts at imageBase and takes the end
        // of its highest one. Returning 0 goes on to the next object, 1 stops. Without a match
        // imageEnd stays 0, and no offset is recorded.
        dl_iterate_phdr(
            [](dl_phdr_info* object, size_t, void*) -> int {
                uintptr_t low = UINTPTR_MAX, high = 0;
                for (ElfW(Half) i = 0; i < object->dlpi_phnum; ++i) {
                    const ElfW(Phdr)& segment = object->dlpi_phdr[i];
                    if (segment.p_type != PT_LOAD) continue;
                    low = std::min<uintptr_t>(low, object->dlpi_addr + segment.p_vaddr);
                    high = std::max<uintptr_t>(high, object->dlpi_addr + segment.p_vaddr + segment.p_memsz);
                }
                if (low != imageBase) return 0;
                imageEnd = high;
                return 1;
            },
            nullptr);
    }

    // Must stay mapped for as long as the handlers are armed. sigaltstack() sets it for the
    // calling thread only, so install() belongs on the thread whose stack overflow is to be
    // recorded.
    void* stack = mmap(nullptr, altStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (stack == MAP_FAILED) return false;
    stack_t alt{};
    alt.ss_sp = stack;
    alt.ss_size = altStackSize;
    if (sigaltstack(&alt, nullptr) != 0) return false;

    struct sigaction action{};
    action.sa_sigaction = handler;
    // SA_SIGINFO passes the context that programCounter() reads, and SA_ONSTACK moves the handler
    // to the alternate stack.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    // Armed last, because a signal may arrive at once and the handler needs everything above.
    for (int sig : fatalSignals) sigaction(sig, &action, nullptr);
    installed.store(true);
    return true;
}

// Compares thread ids, so other threads that are still running during a crash get false.
bool isHandling() {
    const pid_t handler = handlingThread.load();
    return handler != 0 && handler == static_cast<pid_t>(syscall(SYS_gettid));
}

}  // namespace whiskerly::FatalSignalHandler
