// MapWorld: loading a map file and the object file beside it.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/big5.h"
#include "base/file_io.h"
#include "base/file_system.h"
#include "media/error_log.h"
#include "world/map_file.h"
#include "world/map_file_backgrounds.h"
#include "world/map_file_names.h"
#include "world/map_records.h"
#include "world/map_world.h"
#include "world/map_world_links.h"
#include "world/walker.h"

namespace {

// Larger than any well-formed map or object file; a larger file is not read at all.
constexpr size_t kMaxMapFileBytes = 4u << 20;

}  // namespace

bool MapWorld::LoadMap(const char* path) { return ReadMapAndObjects(path, MapLoad::Fresh, nullptr); }

bool MapWorld::ReloadMap(const char* path) { return ReadMapAndObjects(path, MapLoad::Restore, nullptr); }

bool MapWorld::LoadMapImages(const char* path, const MapFileImages& images) {
    return ReadMapAndObjects(path, MapLoad::Fresh, &images);
}

// images: the files' bytes in memory, or null to read the files.
bool MapWorld::ReadMapAndObjects(const char* path, MapLoad load, const MapFileImages* images) {
    DropSelection();  // an edit copy of the old map must not be written over the new one
    SelectBattleBackgrounds(path);
    // A path g_mapPath cannot hold whole is held as none: no rule may take a cut path for a map's.
    CopyBig5Field(g_mapPath, sizeof g_mapPath, FitsMapPath(path) ? path : "");
    if (load == MapLoad::Fresh) {
        RebuildActorsFromParty();
        saveHeader_.otherCount = 0;
    }
    ClearObjects();
    std::memset(fileLeadIn_, 0, sizeof fileLeadIn_);
    std::memset(&mapHeader_, 0, sizeof mapHeader_);

    bool mapRead = ReadMapPart(path, images);
    ApplyBorderRule();
    PlacePlayer(0, mapHeader_.entryX, mapHeader_.entryY, mapHeader_.entryFacing);
    dirty_ = 1;
    ReadObjectPart(path, load, images);
    placedAnimCount_ = 0;
    lastStepEvent_ = 0;
    scrollOffsetX_ = scrollOffsetY_ = 0;
    TellMapLoaded(*this);
    return mapRead;
}

// Reads the map file into the grids, the tile animations and the boxes. A file that cannot be
// read leaves an empty map of 0 by 0 cells without boxes (the tile animations stay as they were).
bool MapWorld::ReadMapPart(const char* path, const MapFileImages* images) {
    width_ = height_ = 0;
    boxCount_ = 0;

    std::vector<uint8_t> bytes;
    MapFileView view;
    if (!FitsMapPath(path) || (!images && !ReadWholeFile(path, bytes, kMaxMapFileBytes)) ||
        (images && images->mapSize > kMaxMapFileBytes)) {
        LogError((std::string(path) + "    open error").c_str());
        ShowMapFileError(path);
        return false;
    }
    MapFileError error = images ? ReadMapFile(images->map, images->mapSize, view)
                                : ReadMapFile(bytes.data(), bytes.size(), view);
    if (error != MapFileError::None) {
        LogErrorf("%s    format error: %s", path, MapFileErrorText(error));
        ShowMapFileError(path);
        return false;
    }

    std::memcpy(fileLeadIn_, view.leadIn, sizeof fileLeadIn_);
    if (view.form == MapFileForm::Current) mapHeader_ = view.header;
    width_ = view.width;
    height_ = view.height;
    std::memset(cells_, 0, sizeof cells_);
    std::memset(attributes_, 0, sizeof attributes_);
    for (int y = 0; y < height_; ++y) {
        std::memcpy(cells_[y], view.cells + size_t(y) * size_t(width_) * sizeof(MapCell), size_t(width_) * sizeof(MapCell));
        std::memcpy(attributes_[y], view.attributes + size_t(y) * size_t(width_) * sizeof(CellAttribute),
                    size_t(width_) * sizeof(CellAttribute));
    }
    g_tileAnimCount = view.tileAnimCount;
    std::memcpy(g_tileAnims, view.tileAnims, size_t(view.tileAnimCount) * sizeof(TileAnim));
    boxCount_ = view.boxCount;
    std::memcpy(boxes_, view.boxes, size_t(view.boxCount) * sizeof(TreasureBox));
    for (int i = 0; i < boxCount_; ++i) boxes_[i].opened = ReadStoryFlag(g_mapPath, i) != 0 ? 1 : 0;
    return true;
}

// Cells of the first and last row and column without an event are never passable.
void MapWorld::ApplyBorderRule() {
    if (width_ <= 0 || height_ <= 0) return;
    auto block = [this](int x, int y) {
        if (CellEvent(attributes_[y][x]) == 0) attributes_[y][x] &= ~kCellPassable;
    };
    for (int x = 0; x < width_; ++x) {
        block(x, 0);
        block(x, height_ - 1);
    }
    for (int y = 0; y < height_; ++y) {
        block(0, y);
        block(width_ - 1, y);
    }
}

void* MapWorld::ObjectTable(int kind) {
    switch (kind) {
    case MAPOBJ_SCRIPT: return scriptObjects_;
    case MAPOBJ_POS: return posObjects_;
    case MAPOBJ_REGION: return regionObjects_;
    case MAPOBJ_FREEPOS: return freePosObjects_;
    default: return a16Objects_;
    }
}

// Reads the object file beside the map into the five object tables. A file that cannot be read
// is logged and leaves the map without objects; one that is there but unreadable or malformed is
// remembered as refused, so that the editor does not write the empty tables over it. A map path
// that has no object file (ObjectFileOfMap) leaves the map without objects.
void MapWorld::ReadObjectPart(const char* mapPath, MapLoad load, const MapFileImages* images) {
    const std::string path = ObjectFileOfMap(mapPath);
    std::memset(objectCounts_, 0, sizeof objectCounts_);
    if (load == MapLoad::Fresh) objectFileLoaded_ = 0;
    objectFileRefused_ = false;
    if (path.empty()) return;

    std::vector<uint8_t> bytes;
    if ((!images && !ReadWholeFile(path.c_str(), bytes, kMaxMapFileBytes)) ||
        (images && (!images->objects || images->objectsSize > kMaxMapFileBytes))) {
        LogError((path + "    open error").c_str());
        objectFileRefused_ = images ? images->objects != nullptr : FileIsThere(path.c_str());
        return;
    }
    ObjectFileView view;
    ObjectFileError error = images ? ReadObjectFile(images->objects, images->objectsSize, view)
                                   : ReadObjectFile(bytes.data(), bytes.size(), view);
    if (error != ObjectFileError::None) {
        LogErrorf("%s    format error: %s", path.c_str(), ObjectFileErrorText(error));
        objectFileRefused_ = true;
        return;
    }
    if (load == MapLoad::Fresh) objectFileLoaded_ = 1;
    for (int kind = 0; kind < kObjectKindCount; ++kind) {
        objectCounts_[kind] = view.counts[kind];
        std::memcpy(ObjectTable(kind), view.records[kind], size_t(view.counts[kind]) * kObjectRecordSize[kind]);
    }
}

bool MapWorld::EnterMap(const char* path) {
    const bool read = LoadMap(path);
    FullRedraw(-1);
    if (player_) player_->ClearSteps();
    return read;
}
