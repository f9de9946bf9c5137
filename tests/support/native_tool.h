// Runs one of the native build's command-line tools from a test (POSIX only).
#pragma once
#ifndef _WIN32
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/support/test_files.h"

// Runs program with args in the working folder; outPrinted gets its standard output, outReported
// its standard error. Returns its exit code, or -1 when it did not exit.
inline int RunNativeTool(const std::string& program, const std::string& args, std::string& outPrinted,
                         std::string& outReported) {
    const std::string command =
        "ASAN_OPTIONS=detect_leaks=0 " + program + " " + args + " >printed.txt 2>reported.txt";
    const int status = std::system(command.c_str());
    outPrinted = ReadTestText("printed.txt");
    outReported = ReadTestText("reported.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
#endif
