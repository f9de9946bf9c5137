// Fuzz target: the item table reader, with a write and read-back of what it loads.
#include <cstddef>
#include <cstdint>
#include <string>

#include "gameplay/tables.h"
#include "table_fuzz.h"

namespace {
std::string Snapshot() {
    std::string s;
    AppendBytes(s, g_items);
    AppendBytes(s, g_itemCount);
    return s;
}

void EditItems(unsigned which) { EditRows(which, g_itemCount, InsertItem, AppendItem, DeleteItem); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzTable({LoadItemTableText, WriteItemTable, Snapshot, "fuzz_items.txt", EditItems}, data, size);
}
