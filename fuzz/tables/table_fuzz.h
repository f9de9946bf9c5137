// The fuzz harness of the table readers. A text is read under tunables picked from its size;
// when it loads and the table has a writer, the table is written, read back and written again,
// which must give the same records and the same bytes.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "gameplay/settings_file.h"

struct TableUnderFuzz {
    bool (*load)(const char*, const uint8_t*, size_t);
    bool (*write)(const char*);  // null for a table the game never writes
    std::string (*snapshot)();   // the table and its counts as bytes
    const char* scratchPath;     // the file written, one per target (targets run side by side)
};

template <class T>
void AppendBytes(std::string& s, const T& value) {
    s.append(reinterpret_cast<const char*>(&value), sizeof value);
}

inline int FuzzTable(const TableUnderFuzz& table, const uint8_t* data, size_t size) {
    static const int kTunables[] = {100, 50, 0, 333, -40};
    for (int& t : g_tuning) t = kTunables[size % 5];
    if (!table.load("fuzz", data, size) || !table.write) return 0;

    const char* path = table.scratchPath;
    std::string loaded = table.snapshot();
    if (!table.write(path)) std::abort();  // whatever a reader loads can be written
    std::vector<uint8_t> first;
    if (!ReadWholeFile(path, first)) std::abort();
    if (!table.load(path, first.data(), first.size())) std::abort();
    if (table.snapshot() != loaded) std::abort();  // a record changed through the file
    std::vector<uint8_t> second;
    if (!table.write(path) || !ReadWholeFile(path, second)) std::abort();
    if (second != first) std::abort();  // numbers drifted
    return 0;
}
