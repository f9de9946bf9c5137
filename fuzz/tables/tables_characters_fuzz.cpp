// Fuzz target: the character table reader, with a write and read-back of what it loads.
#include <cstddef>
#include <cstdint>
#include <string>

#include "gameplay/tables.h"
#include "table_fuzz.h"

namespace {
std::string Snapshot() {
    std::string s;
    AppendBytes(s, g_characterTable);
    AppendBytes(s, g_characterTableCount);
    AppendBytes(s, g_characters);
    AppendBytes(s, g_characterCount);
    return s;
}

void EditCharacters(unsigned which) {
    EditRows(which, g_characterTableCount, InsertCharacter, AppendCharacter, DeleteCharacter);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzTable({LoadCharacterTableText, WriteCharacterTable, Snapshot, "fuzz_characters.txt", EditCharacters}, data, size);
}
