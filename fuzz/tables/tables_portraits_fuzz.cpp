// Fuzz target: the portrait table reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "gameplay/tables.h"
#include "table_fuzz.h"

namespace {
std::string Snapshot() {
    std::string s;
    AppendBytes(s, g_portraits);
    AppendBytes(s, g_portraitCount);
    return s;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // With no writer, FuzzTable returns right after the first load, so Snapshot is never called
    // and only the reader runs under the tunables.
    return FuzzTable({LoadPortraitTableText, nullptr, Snapshot, "fuzz_portraits.txt"}, data, size);
}
