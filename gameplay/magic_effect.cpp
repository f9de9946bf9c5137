// MagicEffect: reading the three tables, stepping the frame range and blending the picture.
#include "gameplay/magic_effect.h"

#include <cstring>
#include <utility>
#include <vector>

#include "media/error_log.h"

namespace {
constexpr int kBoundaryCount = kAnimBoundaries;

// Checks a table before any frame is read: the frame count, a canvas an image can hold, and each
// frame inside the canvas and inside the file.
bool FramesFit(const AnimFrameTable& t, uint64_t fileSize) {
    if (t.frameCount < 0 || t.frameCount > kAnimMaxFrames) return false;
    if (t.canvasWidth <= 0 || t.canvasHeight <= 0 || t.canvasWidth > kMaxImageSide || t.canvasHeight > kMaxImageSide ||
        int64_t(t.canvasWidth) * t.canvasHeight > kMaxImagePixels)
        return false;
    for (int n = 0; n < t.frameCount; ++n) {
        if (t.width[n] < 0 || t.height[n] < 0 || t.width[n] > t.canvasWidth || t.height[n] > t.canvasHeight) return false;
        // Frames are 16-bit pixels. Example: 100 x 50 needs 10000 bytes. Its offset must lie past
        // the table, and offset + bytes must lie within the file. Frames with no pixels skip the
        // offset check.
        uint64_t bytes = uint64_t(t.width[n]) * uint64_t(t.height[n]) * 2;
        if (bytes && (t.offset[n] < kAnimTableBytes || uint64_t(uint32_t(t.offset[n])) + bytes > fileSize)) return false;
    }
    return true;
}
}  // namespace

bool ReadEffectTable(FileSource& source, AnimFrameTable& table) {
    uint64_t size = 0;
    // The table is read and checked in a heap copy, so a failure leaves the caller's table
    // unchanged.
    auto read = std::make_unique<AnimFrameTable>();
    if (!source.length(size) || size < uint64_t(kAnimTableBytes) || !source.read(0, read.get(), sizeof *read)) return false;
    if (!FramesFit(*read, size)) return false;
    std::memcpy(&table, read.get(), sizeof table);
    return true;
}

bool ReadEffectFrame(FileSource& source, const AnimFrameTable& t, int n, VIDEO& image) {
    if (n < 0 || n >= t.frameCount || !image.GetBuffer()) return false;
    const int w = t.width[n], h = t.height[n];
    if (w > image.GetWidth() || h > image.GetHeight()) return false;
    // An empty frame succeeds without reading.
    if (w == 0 || h == 0) return true;
    std::vector<uint16_t> rows(size_t(w) * size_t(h));
    if (!source.read(uint64_t(uint32_t(t.offset[n])), rows.data(), rows.size() * 2)) return false;
    // Each source row is copied to the image's row stride. Pixels right of w and below h keep what
    // they held.
    for (int y = 0; y < h; ++y)
        std::memcpy(image.GetBuffer() + size_t(y) * size_t(image.GetWidth()), &rows[size_t(y) * size_t(w)], size_t(w) * 2);
    return true;
}

MagicEffect::MagicEffect() {
    for (auto& name : names_) name[0] = 0;
    // Tables exist from construction, so tables_[1] can be read before any Open succeeds.
    for (auto& table : tables_) table = std::make_unique<AnimFrameTable>();
}

MagicEffect::~MagicEffect() = default;

std::unique_ptr<FileSource> MagicEffect::Source(int layer) const {
    // Reads the in-memory image set by OpenImages when there is one; otherwise opens the file by
    // name.
    if (images_[layer]) return std::make_unique<FileSource>(images_[layer], imageSizes_[layer]);
    return std::make_unique<FileSource>(names_[layer]);
}

bool MagicEffect::OpenImages(const char names[kEffectLayers][kEffectNameBytes], const uint8_t* const data[kEffectLayers],
                             const size_t size[kEffectLayers]) {
    for (int i = 0; i < kEffectLayers; ++i) {
        images_[i] = data[i];
        imageSizes_[i] = size[i];
    }
    return Open(names);
}

bool MagicEffect::Open(const char names[kEffectLayers][kEffectNameBytes]) {
    // Tables go to temporaries and replace tables_ only after all three pass, so a failure keeps
    // the old tables and range. Names of layers read before the failure are already overwritten.
    std::unique_ptr<AnimFrameTable> read[kEffectLayers];
    for (int i = 0; i < kEffectLayers; ++i) {
        std::memcpy(names_[i], names[i], kEffectNameBytes);
        // Forces a terminator so a full 40-byte name cannot run past the field.
        names_[i][kEffectNameBytes - 1] = 0;
        read[i] = std::make_unique<AnimFrameTable>();
        std::unique_ptr<FileSource> source = Source(i);
        bool opened = source->isOpen();
        if (!opened || !ReadEffectTable(*source, *read[i])) {
            if (opened) LogErrorf("%s file format error in MagicEffect", names_[i]);
            names_[0][0] = 0;
            return false;
        }
    }
    for (int i = 0; i < kEffectLayers; ++i) tables_[i] = std::move(read[i]);
    // rangeFlag_ is set only by UseFirstAction, so a reopen keeps that choice. SelectAction and
    // UseWholeFile clear it.
    if (rangeFlag_)
        PlayBounds(0, 1);
    else
        UseWholeFile();
    current_ = start_;
    // Canvases get each table's size. StepForward reads frames into them at the top-left.
    for (int i = 0; i < kEffectLayers; ++i) layers_[i].Create(tables_[i]->canvasWidth, tables_[i]->canvasHeight);
    return true;
}

void MagicEffect::PlayBounds(int first, int last) {
    const AnimFrameTable& t = *tables_[1];
    // Boundaries always come from layer 1's table. Example: b0 10, b1 25 plays frames 10 to 24.
    // Bounds that leave the frames give 0..0, an empty range in which both step methods do
    // nothing.
    int b0 = t.boundaries[first], b1 = t.boundaries[last];
    bool valid = b0 >= 0 && b0 <= b1 && b1 <= t.frameCount;
    start_ = valid ? b0 : 0;
    end_ = valid ? b1 : 0;
    current_ = start_;
}

bool MagicEffect::ReadLayer(int layer, bool frameSized) {
    std::unique_ptr<FileSource> source = Source(layer);
    if (!source->isOpen()) return false;
    const AnimFrameTable& t = *tables_[layer];
    // A layer with fewer frames keeps its last pixels and counts as success, so only a source that
    // fails to open stops a step.
    if (current_ < 0 || current_ >= t.frameCount) return true;  // this file has fewer frames
    // When the resize fails, the layer keeps its old canvas and the step still succeeds.
    if (frameSized && !layers_[layer].Create(t.width[current_], t.height[current_])) return true;
    ReadEffectFrame(*source, t, current_, layers_[layer]);
    return true;
}

bool MagicEffect::StepForward() {
    if (end_ <= start_) return false;
    bool wrapped = false;
    // Example: start 10, end 13, current 12. It becomes 13, which is at or past the end, so it
    // goes back to 10 and the result is true.
    if (++current_ >= end_) {
        current_ = start_;
        wrapped = true;
    }
    // An earlier layer may already have read its frame when a later one fails to open.
    for (int i = 0; i < kEffectLayers; ++i)
        if (!ReadLayer(i, false)) return false;
    return wrapped;
}

bool MagicEffect::StepBack() {
    if (end_ <= start_) return false;
    // Example: start 10, end 13, current 11. It becomes 10, which is at or below the start, so it
    // goes to 12.
    --current_;
    if (current_ <= start_) current_ = end_ - 1;
    // Layer 0 is not read here, and failures are ignored. Each read layer is resized to its frame.
    for (int i = 1; i < kEffectLayers; ++i) ReadLayer(i, true);
    return current_ == end_ - 1;
}

void MagicEffect::Draw(uint16_t* scene) {
    // Layer 1's frame is pasted into a full-scene scratch at its own x and y. Layer 2 then blends
    // it into the scene at the mask table's x and y.
    VIDEO scratch;
    if (!scene || !scratch.Create(kSceneWidth, kSceneHeight)) return;
    const AnimFrameTable& picture = *tables_[1];
    const AnimFrameTable& mask = *tables_[2];
    if (current_ >= 0 && current_ < picture.frameCount)
        scratch.PasteRect(picture.x[current_], picture.y[current_], layers_[1], 0, 0, picture.width[current_],
                          picture.height[current_]);
    if (current_ >= 0 && current_ < mask.frameCount)
        layers_[2].MaskBlendToBuffer(scene, mask.x[current_], mask.y[current_], 0, 0, mask.width[current_],
                                     mask.height[current_], scratch.GetBuffer());
    // Logged on every draw, whether or not a frame was in range.
    LogErrorf("MAG :curframe %d", current_);
}

void MagicEffect::UseFirstAction() {
    rangeFlag_ = 1;
    PlayBounds(0, 1);
}

void MagicEffect::UseWholeFile() {
    rangeFlag_ = 0;
    start_ = 0;
    // The whole file means every frame of layer 1's table.
    end_ = tables_[1]->frameCount;
    current_ = 0;
}

void MagicEffect::SelectAction(int k) {
    // k + 1 must still index a boundary, so the highest k is kBoundaryCount - 2.
    if (k < 0 || k >= kBoundaryCount - 1) return;
    // Cleared so a later Open plays the whole file, not the first action.
    rangeFlag_ = 0;
    PlayBounds(k, k + 1);
    LogErrorf("MAG %d:startframe %d endframe %d curframe %d", k, start_, end_, current_);
}
