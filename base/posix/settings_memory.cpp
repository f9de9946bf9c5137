// Settings for the native build: held in memory, so tests can set them.
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "base/settings.h"

namespace {
// The map is a function-local static, so it is built on first use, whatever order other statics
// start in.
std::map<std::string, std::string>& Settings() {
    static std::map<std::string, std::string> settings;
    return settings;
}
}  // namespace

bool ReadVelmoraSetting(const char* name, char* out, size_t cap) {
    if (cap == 0) return false;
    out[0] = 0;
    auto it = Settings().find(name);
    if (it == Settings().end()) return false;
    // strncpy copies at most cap - 1 bytes and the last byte is set afterwards, so a long value is
    // cut and still terminated.
    std::strncpy(out, it->second.c_str(), cap - 1);
    out[cap - 1] = 0;
    return true;
}

bool WriteVelmoraSetting(const char* name, const char* value) {
    // Writing replaces any earlier value and never fails.
    Settings()[name] = value;
    return true;
}

void DeleteVelmoraSetting(const char* name) { Settings().erase(name); }
