// The fuzz harness of the table readers. A text is read under tunables picked from its size;
// when it loads and the table has a writer, the table is written, read back and written again,
// which must give the same records and the same bytes. Where the dialogs edit the table, a row
// edit picked from the size follows: the edited table written under the tunables must be the
// file read unscaled, edited alike and written (every row keeps its own numbers).
#pragma once
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "editor/table_edit.h"
#include "gameplay/settings_file.h"

struct TableUnderFuzz {
    bool (*load)(const char*, const uint8_t*, size_t);
    bool (*write)(const char*);  // null for a table the game never writes
    std::string (*snapshot)();   // the table and its counts as bytes
    const char* scratchPath;     // the file written, one per target (targets run side by side)
    void (*editRows)(unsigned which) = nullptr;  // a row edit of the dialogs; null where none
};

// One of a table's row edits, picked by which: insert(at), append(current) or remove(current).
template <class Insert, class Append, class Remove>
void EditRows(unsigned which, int count, Insert insert, Append append, Remove remove) {
    int row = int(which / 3 % unsigned(count < 0 ? 1 : count + 1));
    switch (which % 3) {
    case 0: insert(row); break;
    case 1: append(row); break;
    default: remove(row); break;
    }
}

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
    if (!table.editRows) return 0;

    // The file written after the edit, under the tunables and then unscaled.
    const unsigned which = unsigned(size / 5);
    auto writtenAfterTheEdit = [&] {
        table.editRows(which);
        std::vector<uint8_t> edited;
        if (!table.write(path) || !ReadWholeFile(path, edited)) std::abort();
        return edited;
    };
    const std::vector<uint8_t> scaled = writtenAfterTheEdit();
    for (int& t : g_tuning) t = 100;
    if (!table.load("fuzz", data, size)) std::abort();
    if (writtenAfterTheEdit() != scaled) std::abort();  // a row took another's numbers
    return 0;
}
