// SPDX-License-Identifier: MIT
// Shared by the fuzz targets: standard streams bound to scratch files, and the input split
// into NUL-terminated pieces.
#ifndef FUZZ_FUZZ_COMMON_H
#define FUZZ_FUZZ_COMMON_H

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fuzz {

// Binds a standard stream's descriptor to an unnamed scratch file.
inline void bind_to_scratch_file(int fd) {
    std::FILE* scratch = std::tmpfile();
    if (!scratch || dup2(fileno(scratch), fd) < 0) std::abort();
}

// Replaces what standard input holds and starts it from the beginning.
inline void refill_stdin(const std::uint8_t* data, std::size_t size) {
    if (ftruncate(STDIN_FILENO, 0) != 0) std::abort();
    if (size && pwrite(STDIN_FILENO, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
    std::rewind(stdin);
}

// Empties the file behind standard output.
inline void clear_stdout() {
    std::fflush(stdout);
    if (ftruncate(STDOUT_FILENO, 0) != 0) std::abort();
    std::rewind(stdout);
}

// What standard output holds, terminated; at most size - 1 bytes.
inline std::size_t read_stdout(char* out, std::size_t size) {
    std::fflush(stdout);
    ssize_t n = pread(STDOUT_FILENO, out, size - 1, 0);
    std::size_t length = n > 0 ? static_cast<std::size_t>(n) : 0;
    out[length] = '\0';
    return length;
}

// Takes bytes up to the next NUL (or the end, or limit - 1 bytes) as a terminated text.
class Pieces {
public:
    Pieces(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    void text(char* out, std::size_t limit) {
        std::size_t n = 0;
        while (at_ < size_ && data_[at_] != 0 && n + 1 < limit)
            out[n++] = static_cast<char>(data_[at_++]);
        while (at_ < size_ && data_[at_] != 0) ++at_;  // the rest of an over-long piece
        if (at_ < size_) ++at_;                        // its NUL
        out[n] = '\0';
    }
    void bytes(void* out, std::size_t n) {
        std::memset(out, 0, n);
        std::size_t take = size_ - at_ < n ? size_ - at_ : n;
        std::memcpy(out, data_ + at_, take);
        at_ += take;
    }
    const std::uint8_t* rest(std::size_t& n) const {
        n = size_ - at_;
        return data_ + at_;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

}  // namespace fuzz

#endif
