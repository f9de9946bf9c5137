// MapWorld: writing the current map file, the object file and the object list, and the two
// maintenance operations over them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "media/error_log.h"
#include "world/map_file.h"
#include "world/map_records.h"
#include "world/map_world.h"
#include "world/map_world_links.h"
#include "world/map_writer.h"

namespace {

// Longest path the platform opens (MAX_PATH without its terminator).
constexpr size_t kMaxWrittenPath = 259;

// Writes bytes to path through a temporary file; a path that cannot be written is shown with the
// map-file error box and the old file stays.
bool WriteReported(const std::string& path, const void* data, size_t n) {
    if (path.size() <= kMaxWrittenPath && WriteWholeFile(path.c_str(), data, n)) return true;
    ShowMapFileError(path.c_str());
    return false;
}

}  // namespace

ObjectTables MapWorld::GetObjectTables() const {
    ObjectTables t;
    for (int kind = 0; kind < kObjectKindCount; ++kind) t.counts[kind] = objectCounts_[kind];
    t.script = scriptObjects_;
    t.pos = posObjects_;
    t.region = regionObjects_;
    t.freePos = freePosObjects_;
    t.a16 = a16Objects_;
    return t;
}

bool MapWorld::SaveMap() {
    const std::string path = g_mapPath;
    // A world without a map (a load that failed) or with its entry off the map would give a file
    // the reader refuses, in place of the one on disk.
    const MapFileError unreadable = CheckMapSizeAndEntry(width_, height_, mapHeader_);
    if (unreadable != MapFileError::None) {
        LogErrorf("%s    not saved: %s", path.c_str(), MapFileErrorText(unreadable));
        ShowMapFileError(path.c_str());
        return false;
    }
    mapHeader_.width = width_;
    mapHeader_.height = height_;
    mapHeader_.tileAnimCount = g_tileAnimCount;
    mapHeader_.boxCount = boxCount_;
    fileLeadIn_[0] = -1;
    fileLeadIn_[1] = 0;

    MapFileParts parts;
    parts.header = mapHeader_;
    parts.width = width_;
    parts.height = height_;
    parts.cells = cells_;
    parts.attributes = attributes_;
    parts.tileAnims = g_tileAnims;
    parts.tileAnimCount = g_tileAnimCount;
    parts.boxes = boxes_;
    parts.boxCount = boxCount_;
    const std::vector<uint8_t> bytes = EncodeMapFile(parts);
    return WriteReported(path, bytes.data(), bytes.size());
}

// No property of a tile tells whether it can be walked on or how high it stands, so the walk data
// painted in the editor are kept as they are.
void MapWorld::RecomputeWalkBits() {}

bool MapWorld::RebuildAndSaveMap() {
    RecomputeWalkBits();
    return SaveMap();
}

bool MapWorld::ShiftA16Objects(const char* folder, const char* name) {
    for (int i = 0; i < objectCounts_[MAPOBJ_A16]; ++i) a16Objects_[i].cellX += 2;
    return objectFileLoaded_ ? SaveNpcFiles(folder, name) : true;
}

bool MapWorld::SaveNpcFiles(const char* folder, const char* name) {
    const std::string objectPath = std::string(folder) + "\\" + name + ".npc";
    // Empty tables in place of objects the reader refused would replace the file the user made.
    if (objectFileRefused_) {
        LogErrorf("%s    not saved: the map's object file was refused at load", objectPath.c_str());
        ShowMapFileError(objectPath.c_str());
        return false;
    }
    const ObjectTables tables = GetObjectTables();
    const std::string listPath = std::string(folder) + "\\lst\\" + name + ".lst";
    const std::string list = EncodeObjectList(listPath.c_str(), tables);
    const bool listWritten = WriteReported(listPath, list.data(), list.size());

    const std::vector<uint8_t> objects = EncodeObjectFile(tables);
    const bool objectsWritten = WriteReported(objectPath, objects.data(), objects.size());
    return listWritten && objectsWritten;
}
