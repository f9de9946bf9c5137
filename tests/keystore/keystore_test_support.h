// Helpers of the key store's tests: environment variables, the services file of the test run and
// the databases the tests connect to.
#pragma once
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <list>
#include <memory>
#include <string>

// Sets (value non-null) or clears an environment variable of this process. putenv keeps the text,
// so every text set stays alive for the whole run.
inline void SetTestEnvironment(const char* name, const char* value) {
    static std::list<std::string> texts;
    texts.push_back(std::string(name) + "=" + (value ? value : ""));
    putenv(&texts.back()[0]);
}

// Clears every variable Orbdex reads, so the settings under test are the only ones.
inline void ClearOrbdexEnvironment() {
    for (const char* name : {"QUARLOCK_SETTINGS", "QUARLOCK_ODBC", "QUARLOCK_SCHEMA", "QUARLOCK_SOURCE_TYPE",
                             "QUARLOCK_DEBUG", "QUARLOCK_LOG"})
        SetTestEnvironment(name, nullptr);
}

// A setting of the services file that scripts/services.sh writes ("name=value" lines), or empty
// when the file or the setting is missing.
inline std::string ServicesSetting(const char* name) {
    std::ifstream file(VELMORA_SERVICES_ENV);
    std::string line, prefix = std::string(name) + "=";
    while (std::getline(file, line))
        if (line.compare(0, prefix.size(), prefix) == 0) return line.substr(prefix.size());
    return "";
}

#ifdef _WIN32
#ifndef NOCRYPT
#define NOCRYPT
#endif
#include <windows.h>
#endif

// A file path as the database driver reads it: under Wine the driver is the host's, so a path
// written inside SQL text must be the host's path; elsewhere the path itself.
inline std::string DriverFilePath(const std::string& path) {
#ifdef _WIN32
    using UnixFileName = char*(CDECL*)(const WCHAR*);
    static const auto unixFileName = reinterpret_cast<UnixFileName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixFileName) return path;
    WCHAR wide[MAX_PATH];
    char full[MAX_PATH];
    if (!GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr)) return path;
    if (!MultiByteToWideChar(CP_ACP, 0, full, -1, wide, MAX_PATH)) return path;
    char* host = unixFileName(wide);
    if (!host) return path;
    std::string result(host);
    HeapFree(GetProcessHeap(), 0, host);
    return result;
#else
    return path;
#endif
}

// A log's text with the line ends of Windows' text mode ("\r\n") read as "\n".
inline std::string WithoutCarriageReturns(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

// True when a connection failed only because this platform has no ODBC driver for it: under
// Wine the driver manager is the host's, which a 32-bit Wine may lack.
inline bool NoDriverHere(const std::string& error) {
#ifdef QUARLOCK_TEST_ODBC_DRIVERS_OPTIONAL
    return error.find("IM002") != std::string::npos || error.find("no ODBC environment") != std::string::npos ||
           error.find("Can't open lib") != std::string::npos;
#else
    (void)error;
    return false;
#endif
}
