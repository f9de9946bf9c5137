// Fuzz target: the object file reader, then every name and picture path it hands out, and the
// editor's encoder, which must give back the bytes of every accepted file.
#include <cstdint>
#include <cstring>
#include <vector>

#include "world/map_file.h"
#include "world/map_records.h"
#include "world/map_writer.h"

namespace {
// Copies counts[kind] records out of the view into an owned vector; it relies on sizeof(Record)
// matching that kind's size in the file, and a zero count gives an empty vector without touching
// the view.
template <class Record>
std::vector<Record> Copied(const ObjectFileView& view, int kind) {
    std::vector<Record> table(size_t(view.counts[kind]));
    if (!table.empty()) std::memcpy(table.data(), view.records[kind], table.size() * sizeof(Record));
    return table;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ObjectFileView view;
    if (ReadObjectFile(data, size, view) != ObjectFileError::None) return 0;
    size_t total = 0;
    for (int kind = 0; kind < kObjectKindCount; ++kind)
        for (int i = 0; i < view.counts[kind]; ++i) {
            // A record's address comes from the per-kind record size, not from the C++ type.
            const char* record = reinterpret_cast<const char*>(view.records[kind] + i * kObjectRecordSize[kind]);
            total += std::strlen(record) + std::strlen(record + 20);  // both are terminated in their fields
        }

    const std::vector<ScriptObject> script = Copied<ScriptObject>(view, MAPOBJ_SCRIPT);
    const std::vector<PosObject> pos = Copied<PosObject>(view, MAPOBJ_POS);
    const std::vector<RegionObject> region = Copied<RegionObject>(view, MAPOBJ_REGION);
    const std::vector<FreePosObject> freePos = Copied<FreePosObject>(view, MAPOBJ_FREEPOS);
    const std::vector<A16Object> a16 = Copied<A16Object>(view, MAPOBJ_A16);
    // The tables point into the vectors above, which must outlive the encode call.
    ObjectTables tables;
    for (int kind = 0; kind < kObjectKindCount; ++kind) tables.counts[kind] = view.counts[kind];
    tables.script = script.data();
    tables.pos = pos.data();
    tables.region = region.data();
    tables.freePos = freePos.data();
    tables.a16 = a16.data();
    const std::vector<uint8_t> encoded = EncodeObjectFile(tables);
    // Every accepted file must come back byte for byte, so the reader may keep nothing the encoder
    // cannot write.
    if (encoded.size() != size || std::memcmp(encoded.data(), data, size) != 0) __builtin_trap();
    // Returning 1 only for an impossible total keeps the string lengths in use.
    return total == size_t(-1) ? 1 : 0;
}
