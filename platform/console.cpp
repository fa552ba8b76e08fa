#include "platform/console.h"

#include <cstdio>
#include <cstring>

namespace platform {

void write_bytes(const char* bytes, std::size_t length) { std::fwrite(bytes, 1, length, stdout); }

void write_text(const char* text) { std::fputs(text, stdout); }

void write_line(const char* text) {
    std::fputs(text, stdout);
    std::putc('\n', stdout);
}

void write_error_line(const char* text) {
    std::fflush(stdout);
    std::fputs(text, stderr);
    std::putc('\n', stderr);
    std::fflush(stderr);
}

bool read_line(char* line, std::size_t size) {
    std::fflush(stdout);
    std::size_t kept = 0;
    bool any = false;
    int c;
    while ((c = std::getc(stdin)) != EOF && c != '\n') {
        any = true;
        if (kept + 1 < size) line[kept++] = static_cast<char>(c);
    }
    line[kept] = '\0';
    if (std::ferror(stdin)) {
        std::clearerr(stdin);
        line[0] = '\0';
        return false;
    }
    return any || c == '\n';
}

}  // namespace platform
