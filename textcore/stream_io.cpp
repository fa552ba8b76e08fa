// SPDX-License-Identifier: MIT
// POSIX: the stream lock of flockfile, which getc_unlocked reads under.
#include "textcore/stream_io.h"

#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "textcore/read_to_newline.h"

// What glibc's and musl's streams tell of themselves. Whether bytes may go to a stream's
// descriptor past it, leaving it as its own write would (docs/design.md, "How vin
// reads", step 1): it holds no output and no position of its own (_offset, which fseek
// sets). What its buffer holds: the rest of the get area, and in glibc's backup area
// (after an ungetc, _IO_IN_BACKUP) what the main one keeps behind it.
#if defined(__GLIBC__)
#include <stdio_ext.h>
#define VALUEIO_WRITABLE_PAST(s) (__fpending(s) == 0 && (s)->_offset == -1)
#define VALUEIO_BUFFERED_INPUT(s)                                            \
    (static_cast<std::size_t>((s)->_IO_read_end - (s)->_IO_read_ptr) +       \
     (((s)->_flags & 0x100) != 0                                             \
          ? static_cast<std::size_t>((s)->_IO_save_end - (s)->_IO_save_base) \
          : 0))
#elif __has_include(<stdio_ext.h>)
#include <stdio_ext.h>
#define VALUEIO_WRITABLE_PAST(s) false
#define VALUEIO_BUFFERED_INPUT(s) __freadahead(s)
#else
#define VALUEIO_WRITABLE_PAST(s) false
#define VALUEIO_BUFFERED_INPUT(s) SIZE_MAX
#endif

// glibc says whether the process is still single-threaded; elsewhere the lock is always
// taken.
#if __has_include(<sys/single_threaded.h>)
#include <sys/single_threaded.h>
#define VALUEIO_SINGLE_THREADED() (__libc_single_threaded != 0)
#else
#define VALUEIO_SINGLE_THREADED() false
#endif

// ThreadSanitizer does not see flockfile as a lock (clang 14's does not intercept it), and
// would report the reads of getc_unlocked under it as races. Under ThreadSanitizer the lock
// is announced to it: taking it acquires the stream, giving it back releases it.
#if defined(__SANITIZE_THREAD__)
#define VALUEIO_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VALUEIO_THREAD_SANITIZER 1
#endif
#endif
#ifdef VALUEIO_THREAD_SANITIZER
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace textcore {
namespace {

void acquired([[maybe_unused]] std::FILE* stream) {
#ifdef VALUEIO_THREAD_SANITIZER
    __tsan_acquire(stream);
#endif
}

void released([[maybe_unused]] std::FILE* stream) {
#ifdef VALUEIO_THREAD_SANITIZER
    __tsan_release(stream);
#endif
}

}  // namespace

bool lock_stream(std::FILE* stream) {
    if (VALUEIO_SINGLE_THREADED()) return false;
    flockfile(stream);
    acquired(stream);
    return true;
}

void unlock_stream(std::FILE* stream, bool taken) {
    if (!taken) return;
    released(stream);
    funlockfile(stream);
}

int getc_locked(std::FILE* stream) { return getc_unlocked(stream); }

std::size_t read_to_newline(std::FILE* stream, char* out, std::size_t room, bool& newline) {
    return read_to_newline_with(getc_locked, stream, out, room, newline);
}

std::size_t buffered_input(std::FILE* stream) { return VALUEIO_BUFFERED_INPUT(stream); }

void write_locked(std::FILE* stream, const char* bytes, std::size_t length) {
    fwrite_unlocked(bytes, 1, length, stream);
}

void write_stream(std::FILE* stream, const char* bytes, std::size_t length) {
    if (VALUEIO_SINGLE_THREADED()) fwrite_unlocked(bytes, 1, length, stream);
    else fwrite(bytes, 1, length, stream);
}
void write_out_locked(std::FILE* stream, const char* bytes, std::size_t length) {
    if (VALUEIO_WRITABLE_PAST(stream)) {
        int descriptor = fileno(stream);
        while (length > 0) {
            ssize_t written = write(descriptor, bytes, length);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) break;
            bytes += written;
            length -= static_cast<std::size_t>(written);
        }
        if (length == 0) return;
    }
    fwrite_unlocked(bytes, 1, length, stream);
    fflush_unlocked(stream);
}

int read_bytes_unchanged(std::FILE*) { return 0; }
void restore_reading(std::FILE*, int) {}

}  // namespace textcore
