// MapWorld: writing the current map file, the object file and the object list, and the two
// maintenance operations over them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "base/file_system.h"
#include "media/error_log.h"
#include "world/map_file.h"
#include "world/map_file_names.h"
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

// A file the loader would refuse: logged with the reason and shown with the map-file error box,
// as a write that failed; nothing is written and the old file stays.
bool RefuseWrite(const std::string& path, const char* reason) {
    LogErrorf("%s    not saved: %s", path.c_str(), reason);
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
    MapHeader header = mapHeader_;
    header.width = width_;
    header.height = height_;
    header.tileAnimCount = g_tileAnimCount;
    header.boxCount = boxCount_;

    MapFileParts parts;
    parts.header = header;
    parts.width = width_;
    parts.height = height_;
    parts.cells = cells_;
    parts.attributes = attributes_;
    parts.tileAnims = g_tileAnims;
    parts.tileAnimCount = g_tileAnimCount;
    parts.boxes = boxes_;
    parts.boxCount = boxCount_;
    const std::vector<uint8_t> bytes = EncodeMapFile(parts);
    // A world without a map (a load that failed), an entry off the map or a record edited past
    // the reader's reach would give a file the loader refuses, in place of the one on disk.
    MapFileView view;
    const MapFileError unreadable = ReadMapFile(bytes.data(), bytes.size(), view);
    if (unreadable != MapFileError::None) return RefuseWrite(path, MapFileErrorText(unreadable));

    mapHeader_ = header;
    fileLeadIn_[0] = -1;
    fileLeadIn_[1] = 0;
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
    // The tables hold the loaded map's objects: they go under its object file or nowhere.
    if (!IsObjectFileOfMap(folder, name, g_mapPath)) {
        const std::string reason = ObjectFileOfMap(g_mapPath).empty()
                                       ? std::string("no map path loaded")
                                       : "not the object file of the map loaded, " + std::string(g_mapPath);
        return RefuseWrite(objectPath, reason.c_str());
    }
    // Empty tables in place of objects the reader refused would replace the file the user made,
    // for as long as it is there.
    if (objectFileRefused_ && FileIsThere(objectPath.c_str()))
        return RefuseWrite(objectPath, "the map's object file was refused at load");
    const ObjectTables tables = GetObjectTables();
    const std::vector<uint8_t> objects = EncodeObjectFile(tables);
    // Objects the loader would refuse are not written, nor their list.
    ObjectFileView view;
    const ObjectFileError unreadable = ReadObjectFile(objects.data(), objects.size(), view);
    if (unreadable != ObjectFileError::None) return RefuseWrite(objectPath, ObjectFileErrorText(unreadable));

    const std::string listPath = std::string(folder) + "\\lst\\" + name + ".lst";
    const std::string list = EncodeObjectList(listPath.c_str(), tables);
    const bool listWritten = WriteReported(listPath, list.data(), list.size());
    const bool objectsWritten = WriteReported(objectPath, objects.data(), objects.size());
    return listWritten && objectsWritten;
}
