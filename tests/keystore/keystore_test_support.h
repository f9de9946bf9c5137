// Helpers of the key store's tests: environment variables, the services file of the test run and
// the databases the tests connect to.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <list>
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
