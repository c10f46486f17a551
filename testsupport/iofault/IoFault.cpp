// A library preloaded into a program under test (LD_PRELOAD) that stands
// between it (and the SQLite library it uses) and the system's file calls:
// it counts every write, sync, truncation, copy, rename and unlink of regular
// files and, at the chosen one, fails it with an errno or kills the process
// there, half-way through a write or copy. Test code only.
//
//   PICBOOK_IOFAULT_AT=N          the call to act on (1-based); none when unset
//   PICBOOK_IOFAULT_ACTION=kill|EIO|ENOSPC
//   PICBOOK_IOFAULT_ONLY=write|sync   act only on calls of that kind (counted
//                                     among themselves)
//   PICBOOK_IOFAULT_COUNT=path    at a normal exit, the number of calls
//                                 counted is written there
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

// The underlying values of these kinds are what only holds.
enum class Kind { Write, Sync, Other };
enum class Verdict { Proceed, Fail, Kill };

// Atomic because calls from several threads all count on the one counter; calls skipped by only
// are not counted.
std::atomic<long> counted{0};
// The counter starts at 1, so -1 never matches and no call is acted on.
long faultAt = -1;
// Stays 0, meaning kill, for "kill" and for any action not recognised below.
int faultErrno = 0; // 0: kill
int only = -1;      // -1: every kind
const char *countFile = nullptr;

// RTLD_NEXT finds the next definition of the symbol after this library, the one the program would
// call without the preload.
template <typename F> F real(const char *name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// A negative descriptor or one fstat cannot read counts as not regular, so pipes, sockets and
// terminals pass through uncounted.
bool regular(int fd) {
    struct stat st {};
    return fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

// Example: with PICBOOK_IOFAULT_ONLY=sync and PICBOOK_IOFAULT_AT=2, writes are neither counted nor
// touched, the first fsync proceeds and the second fails.
Verdict hit(Kind kind) {
    if (only >= 0 && int(kind) != only)
        return Verdict::Proceed;
    const long n = ++counted;
    if (n != faultAt)
        return Verdict::Proceed;
    if (faultErrno == 0)
        return Verdict::Kill;
    // errno is set here so each wrapper only needs to return -1.
    errno = faultErrno;
    return Verdict::Fail;
}

// SIGKILL cannot be caught, so no destructor runs and no count file is written; the pause loop
// covers the time until the signal lands.
[[noreturn]] void die() {
    ::kill(::getpid(), SIGKILL);
    for (;;)
        ::pause();
}

// Runs when the library is loaded, before the program's main.
__attribute__((constructor)) void setUp() {
    if (const char *at = std::getenv("PICBOOK_IOFAULT_AT"))
        faultAt = std::atol(at);
    if (const char *action = std::getenv("PICBOOK_IOFAULT_ACTION")) {
        if (std::strcmp(action, "EIO") == 0)
            faultErrno = EIO;
        else if (std::strcmp(action, "ENOSPC") == 0)
            faultErrno = ENOSPC;
    }
    // An unknown kind leaves every kind counted.
    if (const char *kind = std::getenv("PICBOOK_IOFAULT_ONLY"))
        only = std::strcmp(kind, "write") == 0  ? int(Kind::Write)
               : std::strcmp(kind, "sync") == 0 ? int(Kind::Sync)
                                                : -1;
    countFile = std::getenv("PICBOOK_IOFAULT_COUNT");
}

// Runs only at a normal exit; a process ended by die writes no count.
__attribute__((destructor)) void tearDown() {
    if (!countFile)
        return;
    if (FILE *f = std::fopen(countFile, "w")) {
        std::fprintf(f, "%ld\n", counted.load());
        std::fclose(f);
    }
}

} // namespace

extern "C" {

ssize_t write(int fd, const void *data, size_t size) {
    // Looked up once, on the first call.
    static const auto next = real<ssize_t (*)(int, const void *, size_t)>("write");
    if (regular(fd)) {
        switch (hit(Kind::Write)) {
        case Verdict::Fail:
            return -1;
        case Verdict::Kill:
            // Half the buffer reaches the file before the kill, leaving a torn write behind.
            next(fd, data, size / 2);
            die();
        case Verdict::Proceed:
            break;
        }
    }
    return next(fd, data, size);
}

ssize_t pwrite64(int fd, const void *data, size_t size, off64_t offset) {
    static const auto next = real<ssize_t (*)(int, const void *, size_t, off64_t)>("pwrite64");
    if (regular(fd)) {
        switch (hit(Kind::Write)) {
        case Verdict::Fail:
            return -1;
        case Verdict::Kill:
            next(fd, data, size / 2, offset);
            die();
        case Verdict::Proceed:
            break;
        }
    }
    return next(fd, data, size, offset);
}

ssize_t pwrite(int fd, const void *data, size_t size, off_t offset) {
    // Forwards to the pwrite64 wrapper, so one call is counted once.
    return pwrite64(fd, data, size, off64_t(offset));
}

ssize_t writev(int fd, const struct iovec *iov, int count) {
    static const auto next = real<ssize_t (*)(int, const struct iovec *, int)>("writev");
    if (regular(fd)) {
        switch (hit(Kind::Write)) {
        case Verdict::Fail:
            return -1;
        case Verdict::Kill:
            // Only the first buffer is written before the kill.
            if (count > 0)
                next(fd, iov, 1);
            die();
        case Verdict::Proceed:
            break;
        }
    }
    return next(fd, iov, count);
}

ssize_t copy_file_range(int in, off64_t *inOffset, int out, off64_t *outOffset, size_t size,
                        unsigned int flags) {
    static const auto next =
        real<ssize_t (*)(int, off64_t *, int, off64_t *, size_t, unsigned int)>("copy_file_range");
    // The copy is counted as a write, judged by the destination descriptor.
    if (regular(out)) {
        switch (hit(Kind::Write)) {
        case Verdict::Fail:
            return -1;
        case Verdict::Kill: {
            // Half of what is left of the source, then the end.
            struct stat st {};
            // With no offset pointer the copy reads from the descriptor's current position.
            const off64_t at = inOffset ? *inOffset : ::lseek64(in, 0, SEEK_CUR);
            // Example: a 1000-byte source at offset 200 has 800 bytes left, so 400 are copied
            // before the kill; nothing is copied when no bytes are left.
            if (::fstat(in, &st) == 0 && st.st_size > at)
                next(in, inOffset, out, outOffset, size_t(st.st_size - at) / 2, flags);
            die();
        }
        case Verdict::Proceed:
            break;
        }
    }
    return next(in, inOffset, out, outOffset, size, flags);
}

// Defines a one-descriptor wrapper under the given name; kill ends the process before the real
// call is made.
#define PICBOOK_FD_CALL(name, kind)                                                                \
    int name(int fd) {                                                                             \
        static const auto next = real<int (*)(int)>(#name);                                        \
        if (regular(fd)) {                                                                         \
            switch (hit(kind)) {                                                                   \
            case Verdict::Fail:                                                                    \
                return -1;                                                                         \
            case Verdict::Kill:                                                                    \
                die();                                                                             \
            case Verdict::Proceed:                                                                 \
                break;                                                                             \
            }                                                                                      \
        }                                                                                          \
        return next(fd);                                                                           \
    }

PICBOOK_FD_CALL(fsync, Kind::Sync)
PICBOOK_FD_CALL(fdatasync, Kind::Sync)

int ftruncate64(int fd, off64_t length) {
    static const auto next = real<int (*)(int, off64_t)>("ftruncate64");
    if (regular(fd)) {
        // Truncation is counted as Other, so it is never acted on while only is set.
        switch (hit(Kind::Other)) {
        case Verdict::Fail:
            return -1;
        case Verdict::Kill:
            die();
        case Verdict::Proceed:
            break;
        }
    }
    return next(fd, length);
}

int ftruncate(int fd, off_t length) {
    return ftruncate64(fd, off64_t(length));
}

int rename(const char *from, const char *to) {
    static const auto next = real<int (*)(const char *, const char *)>("rename");
    // Counted for any path, without the regular-file check the descriptor calls make.
    switch (hit(Kind::Other)) {
    case Verdict::Fail:
        return -1;
    case Verdict::Kill:
        die();
    case Verdict::Proceed:
        break;
    }
    return next(from, to);
}

int unlink(const char *path) {
    static const auto next = real<int (*)(const char *)>("unlink");
    // Like rename, every unlink counts, whatever kind of file it names.
    switch (hit(Kind::Other)) {
    case Verdict::Fail:
        return -1;
    case Verdict::Kill:
        die();
    case Verdict::Proceed:
        break;
    }
    return next(path);
}

} // extern "C"
