// SPDX-License-Identifier: MIT
// Windows: CreateProcess with inherited scratch files as the three standard handles.
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <io.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "run_program.h"
#include "scratch.h"

const char kLineEnd[] = "\r\n";

namespace {

std::string read_all(int fd) {
    std::string text;
    char chunk[4096];
    _lseek(fd, 0, SEEK_SET);
    int n;
    while ((n = _read(fd, chunk, sizeof chunk)) > 0)
        text.append(chunk, static_cast<std::size_t>(n));
    return text;
}

// Each CR LF as LF.
std::string lines_of(const std::string& raw) {
    std::string text;
    for (std::size_t i = 0; i < raw.size(); ++i)
        if (!(raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')) text += raw[i];
    return text;
}

HANDLE handle_of(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

}  // namespace

PipedRun run_program(const char* path, const std::string& answers, const char* argument) {
    int in = scratch_file(), out = scratch_file(), err = scratch_file();
    if (_write(in, answers.data(), static_cast<unsigned>(answers.size())) !=
        static_cast<int>(answers.size()))
        std::abort();
    _lseek(in, 0, SEEK_SET);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = handle_of(in);
    startup.hStdOutput = handle_of(out);
    startup.hStdError = handle_of(err);
    for (HANDLE h : {startup.hStdInput, startup.hStdOutput, startup.hStdError})
        SetHandleInformation(h, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    std::string command = std::string("\"") + path + "\"";
    if (argument) command += std::string(" ") + argument;
    PROCESS_INFORMATION process{};
    DWORD status = 255;
    // Under Wine on a loaded machine a process now and then fails to start, which is no
    // outcome of the program: the start is tried again, and one that keeps failing says why
    // in place of the program's standard error.
    BOOL started = FALSE;
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        if (attempt > 0) Sleep(500);
        started = CreateProcessA(path, &command[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                 nullptr, nullptr, &startup, &process);
    }
    DWORD start_error = started ? 0 : GetLastError();
    if (started) {
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &status);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    std::string raw_out = read_all(out), raw_err = read_all(err);
    if (!started) raw_err = "CreateProcess failed, error " + std::to_string(start_error) + "\n";
    _close(in);
    _close(out);
    _close(err);
    return PipedRun{lines_of(raw_out), lines_of(raw_err), raw_out, raw_err,
                    static_cast<int>(status)};
}
