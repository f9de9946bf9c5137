// Settings in the registry key HKEY_CURRENT_USER\Software\Velmora.
#include "base/settings.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {
// Prefixes name with the key path under HKEY_CURRENT_USER. snprintf cuts any path longer than 299
// bytes.
void SubkeyPath(char* path, size_t cap, const char* name) { std::snprintf(path, cap, "%s\\%s", "Software\\Velmora", name); }
}  // namespace

bool ReadVelmoraSetting(const char* name, char* out, size_t cap) {
    if (cap == 0) return false;
    out[0] = 0;
    char path[300];
    SubkeyPath(path, sizeof path, name);
    char value[256] = {0};
    // len caps RegQueryValueA at 255 bytes, which leaves value[255] for the terminator set
    // afterwards.
    LONG len = 255;
    if (RegQueryValueA(HKEY_CURRENT_USER, path, value, &len) != ERROR_SUCCESS) return false;
    value[255] = 0;
    std::strncpy(out, value, cap - 1);
    out[cap - 1] = 0;
    return true;
}

bool WriteVelmoraSetting(const char* name, const char* value) {
    char path[300];
    SubkeyPath(path, sizeof path, name);
    HKEY key = nullptr;
    if (RegCreateKeyA(HKEY_CURRENT_USER, path, &key) != ERROR_SUCCESS) return false;
    // A null subkey sets the key's default value. The length passed excludes the terminating NUL.
    LONG rc = RegSetValueA(key, nullptr, REG_SZ, value, DWORD(std::strlen(value)));
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

void DeleteVelmoraSetting(const char* name) {
    char path[300];
    SubkeyPath(path, sizeof path, name);
    // The result is ignored, so deleting a missing setting is not an error.
    RegDeleteKeyA(HKEY_CURRENT_USER, path);
}
