// SPDX-License-Identifier: MIT
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "posix_process.h"
#include "run_program.h"
#include "scratch.h"

// Runs a program as a child process on scratch files and collects what it wrote. The answers are
// written to one file, which becomes standard input; the two output files are read only after the
// child has ended. Unlike pipes, files don't fill up and block the child while nobody reads.
const char kLineEnd[] = "\n";

int status_of(int wait_status) {
    return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
}

int run_on(const char* path, int in, int out, int err, const char* argument) {
    pid_t child = fork();
    if (child == 0) {
        if (in < 0) close(0);
        else dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        execl(path, "springrate", argument, static_cast<char*>(nullptr));
        // Reached only when execl fails; _exit avoids flushing stdio buffers copied from the
        // parent.
        _exit(127);
    }
    int wait_status = 0;
    waitpid(child, &wait_status, 0);
    return status_of(wait_status);
}

std::string read_all(int fd) {
    std::string text;
    char chunk[4096];
    lseek(fd, 0, SEEK_SET);
    ssize_t n;
    while ((n = read(fd, chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<std::size_t>(n));
    return text;
}

PipedRun run_program(const char* path, const std::string& answers, const char* argument) {
    int in = scratch_file(), out = scratch_file(), err = scratch_file();
    if (write(in, answers.data(), answers.size()) != static_cast<ssize_t>(answers.size()))
        std::abort();
    // The child shares this descriptor's offset, so without the rewind it would start reading
    // after the answers.
    lseek(in, 0, SEEK_SET);
    int status = run_on(path, in, out, err, argument);
    std::string raw_out = read_all(out), raw_err = read_all(err);
    close(in);
    close(out);
    close(err);
    return PipedRun{raw_out, raw_err, raw_out, raw_err, status};
}
