// The ODBC headers of the Win32 build: mingw's sql.h needs the Windows base types first.
#pragma once
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <sql.h>
#include <sqlext.h>

#include <cwctype>
#include <string>
#include <vector>

// A connection string of the ANSI code page as the driver manager's wide characters,
// NUL-terminated. Under Wine the driver manager is the host's, whose SQLite driver reads the file
// named by "Database=" as a host path: that value is handed over as the host's absolute path.
inline std::vector<SQLWCHAR> OdbcConnectionText(const std::string& ansi) {
    std::wstring wide(ansi.size(), L'\0');
    int n = ansi.empty() ? 0
                         : MultiByteToWideChar(CP_ACP, 0, ansi.data(), int(ansi.size()), &wide[0], int(wide.size()));
    wide.resize(n > 0 ? size_t(n) : 0);

    using UnixFileName = char*(CDECL*)(const WCHAR*);
    static const auto unixFileName = reinterpret_cast<UnixFileName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    std::wstring lower(wide);
    for (wchar_t& c : lower) c = wchar_t(std::towlower(c));
    const bool fileDatabase = lower.find(L"driver=sqlite") != std::wstring::npos ||
                              lower.find(L"driver={sqlite") != std::wstring::npos;
    const std::wstring key = L"database=";
    for (size_t at = 0; unixFileName && fileDatabase && at < wide.size();) {
        size_t end = wide.find(L';', at);
        if (end == std::wstring::npos) end = wide.size();
        size_t keyStart = at;
        while (keyStart < end && wide[keyStart] == L' ') ++keyStart;
        bool isDatabase = end - keyStart > key.size();
        for (size_t i = 0; isDatabase && i < key.size(); ++i)
            isDatabase = wchar_t(std::towlower(wide[keyStart + i])) == key[i];
        if (isDatabase) {
            const std::wstring value = wide.substr(keyStart + key.size(), end - keyStart - key.size());
            WCHAR full[MAX_PATH];
            DWORD fullLength = GetFullPathNameW(value.c_str(), MAX_PATH, full, nullptr);
            char* host = fullLength > 0 && fullLength < MAX_PATH ? unixFileName(full) : nullptr;
            if (host) {
                int hostLength = MultiByteToWideChar(CP_UTF8, 0, host, -1, nullptr, 0);
                std::wstring hostWide(hostLength > 0 ? size_t(hostLength) : 1, L'\0');
                MultiByteToWideChar(CP_UTF8, 0, host, -1, &hostWide[0], hostLength);
                hostWide.resize(hostWide.size() - 1);
                HeapFree(GetProcessHeap(), 0, host);
                wide.replace(keyStart + key.size(), value.size(), hostWide);
                end = keyStart + key.size() + hostWide.size();
            }
        }
        at = end + 1;
    }
    std::vector<SQLWCHAR> text(wide.begin(), wide.end());
    text.push_back(0);
    return text;
}
