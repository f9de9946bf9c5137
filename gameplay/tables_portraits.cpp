// The portrait table "屬性\肖像對照.txt": a count, then that many rows of a speaker or portrait
// key and the picture that shows it. No caption; the game never writes it.
#include <cstdint>
#include <cstring>
#include <memory>

#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "gameplay/tables_text.h"

namespace {
constexpr const char* kReader = "ReadPortraitTable";
}  // namespace

bool LoadPortraitTableText(const char* name, const uint8_t* data, size_t size) {
    TableScanner in(name, kReader, data, size);
    // The table as it is being read; it replaces the one in memory only once the whole file read.
    auto draft = std::make_unique<PortraitEntry[]>(kPortraitCapacity);
    std::memcpy(draft.get(), g_portraits, sizeof g_portraits);

    int count = 0;
    in.count(count, kPortraitCapacity, "portrait count");
    for (int i = 0; i < count && in.ok(); ++i) {
        PortraitEntry dropped{};
        PortraitEntry& e = i < kPortraitCapacity ? draft[i] : dropped;
        in.text(e.key, "key");
        in.text(e.image, "image");
    }
    if (!in.ok()) return false;
    in.noteTrailing();

    std::memcpy(g_portraits, draft.get(), sizeof g_portraits);
    g_portraitCount = count < kPortraitCapacity ? count : kPortraitCapacity;
    return true;
}

bool ReadPortraitTable(const char* path) { return ReadTableFile(path, kReader, LoadPortraitTableText); }
