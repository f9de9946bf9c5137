// MagicEffect: a spell effect of three picture layers streamed frame by frame from three files
// (layer 1 the picture, layer 2 the blend mask, layer 0 read but not drawn). A file is a 41176-byte
// frame table at offset 0 followed by raw 16-bit frames at the table's offsets; the frame range is
// always taken from layer 1's table.
//
// The tables are checked when they are read: at most 2048 frames, a canvas an image can hold,
// every frame raw (a run-length frame is refused), inside the canvas and inside the file. A file
// that does not open or does not pass clears the first name, and the effect keeps what it held.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/file_source.h"
#include "media/anim_file.h"
#include "media/video.h"

constexpr int kEffectLayers = 3;
constexpr int kEffectNameBytes = 40;

// Reads and checks a spell-effect file's table (size bytes in all). False when it is short or
// does not pass.
[[nodiscard]] bool ReadEffectTable(FileSource& source, AnimFrameTable& table);
// Reads frame n of a checked table into image: at its top-left corner, rows the image's width
// apart. False, with nothing read, when the frame does not fit the image or the bytes are short.
bool ReadEffectFrame(FileSource& source, const AnimFrameTable& table, int n, VIDEO& image);

class MagicEffect {
public:
    MagicEffect();
    virtual ~MagicEffect();
    MagicEffect(const MagicEffect&) = delete;
    MagicEffect& operator=(const MagicEffect&) = delete;

    // Reads the three files' tables in turn; the range becomes the whole file (or the first
    // action after UseFirstAction), current its start, and each layer its table's canvas. False
    // when a file fails (the first name is then empty).
    virtual bool Open(const char names[kEffectLayers][kEffectNameBytes]);
    // One frame on; true when the range wrapped to its start. Each layer's frame is read into
    // the canvas from its file; false at once when a file does not open.
    virtual bool StepForward();
    // One frame back (from the start, the last frame); true when current is the last frame.
    // Layers 1 and 2 become the frame's size and hold its pixels.
    virtual bool StepBack();
    // Blends a 640 x 480 scene buffer toward layer 1's frame, weighted by layer 2, and logs the
    // frame.
    virtual void Draw(uint16_t* scene);
    virtual void UseFirstAction();
    virtual void UseWholeFile();
    // Plays action k (0 to 48); -1 and other values do nothing.
    virtual void SelectAction(int k);
    virtual int RangeLength() const { return end_ - start_; }

    // Open on three file images in memory (each must outlive the effect's use of it).
    bool OpenImages(const char names[kEffectLayers][kEffectNameBytes], const uint8_t* const data[kEffectLayers],
                    const size_t size[kEffectLayers]);

    int Current() const { return current_; }
    int Start() const { return start_; }
    int End() const { return end_; }
    const char* Name(int layer) const { return names_[layer]; }
    const VIDEO& Layer(int layer) const { return layers_[layer]; }

private:
    std::unique_ptr<FileSource> Source(int layer) const;
    // Action bounds of layer 1's table, or an empty range when they leave its frames.
    void PlayBounds(int first, int last);
    bool ReadLayer(int layer, bool frameSized);

    VIDEO layers_[kEffectLayers];
    char names_[kEffectLayers][kEffectNameBytes];
    std::unique_ptr<AnimFrameTable> tables_[kEffectLayers];
    int current_ = 0;
    int start_ = 0;
    int end_ = 0;
    uint8_t rangeFlag_ = 0;
    const uint8_t* images_[kEffectLayers] = {};
    size_t imageSizes_[kEffectLayers] = {};
};
