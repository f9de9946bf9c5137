// Fuzz target: the object file reader, then every name and picture path it hands out.
#include <cstdint>
#include <cstring>

#include "world/map_file.h"
#include "world/map_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ObjectFileView view;
    if (ReadObjectFile(data, size, view) != ObjectFileError::None) return 0;
    size_t total = 0;
    for (int kind = 0; kind < kObjectKindCount; ++kind)
        for (int i = 0; i < view.counts[kind]; ++i) {
            const char* record = reinterpret_cast<const char*>(view.records[kind] + i * kObjectRecordSize[kind]);
            total += std::strlen(record) + std::strlen(record + 20);  // both are terminated in their fields
        }
    return total == size_t(-1) ? 1 : 0;
}
