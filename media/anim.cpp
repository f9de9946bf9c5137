// SpriteAnim's life cycle: opening, stepping, playing ranges, preloading and reading frames.
#include "media/anim.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <utility>

#include "base/interval_clock.h"
#include "media/anim_rle.h"
#include "media/error_log.h"
#include "media/video_display.h"
#include "media/video_pixels.h"


// The header is zeroed so the frame table reads as zero frames before any Open; the clock starts
// at construction.
SpriteAnim::SpriteAnim() : header_(std::make_unique<AnimHeader>()) {
    std::memset(header_.get(), 0, sizeof *header_);
    lastClock_ = ProcessClockMs();
}

// FreePreloaded reattaches the frame image to the canvas before freeing, so the frame image never
// points into a freed buffer.
SpriteAnim::~SpriteAnim() { FreePreloaded(); }

// The file kind depends only on the last path character: "walk.A16" is .A16, "walk.ma" is not.
bool SpriteAnim::IsA16() const {
    size_t n = std::strlen(path_);
    return n > 0 && path_[n - 1] == '6';
}

// Conversion is skipped on an RGB565 display and for .ma files. The stride is in pixels, so a
// frame-wide region of the wider canvas can be converted in place.
void SpriteAnim::ConvertForDisplay(uint16_t* pixels, int width, int height, int stride) const {
    if (g_rgb565 || !IsA16()) return;
    for (int y = 0; y < height; ++y) {
        uint16_t* row = pixels + ptrdiff_t(stride) * y;
        for (int x = 0; x < width; ++x) row[x] = Rgb565To555(row[x]);
    }
}

void SpriteAnim::AttachCanvas() {
    if (canvas_.GetBuffer()) frame_.Attach(canvas_.GetWidth(), canvas_.GetHeight(), canvas_.GetBuffer());
    else frame_.Attach(0, 0, nullptr);  // leaves the frame image empty
}

// The attach comes before the resets; in the other order the frame image would briefly point at
// freed frames.
void SpriteAnim::FreePreloaded() {
    AttachCanvas();
    for (auto& frame : preloadedFrames_) frame.reset();
    preloadCount_ = 0;
}

std::unique_ptr<FileSource> SpriteAnim::OpenSource() const {
    if (image_) return std::make_unique<FileSource>(image_, imageSize_);
    return std::make_unique<FileSource>(path_[0] ? path_ : nullptr);
}

// Parses into a new header and swaps it in only after both checks pass, so a malformed file leaves
// the previous header and file size. The full-screen size is set before CheckAnimFrames, so frames
// are checked against 640 x 480.
int SpriteAnim::LoadHeader(const uint8_t* head, size_t headSize, uint64_t fileSize, bool fullScreen) {
    auto header = std::make_unique<AnimHeader>();
    if (!ParseAnimHeader(head, headSize, *header)) return 0;
    if (fullScreen) {
        header->table.canvasWidth = kSceneWidth;
        header->table.canvasHeight = kSceneHeight;
    }
    if (!CheckAnimFrames(*header, fileSize)) return 0;
    header_ = std::move(header);
    fileSize_ = fileSize;
    return header_->headerBytes;
}

// Reads as much of the new layout's header as the file holds.
int SpriteAnim::LoadHeader(FileSource& source, bool fullScreen) {
    uint64_t size = 0;
    if (!source.length(size)) return 0;
    // A file shorter than the new layout's header is read whole; ParseAnimHeader decides whether
    // that is enough. The buffer is always allocated at full size.
    const size_t want = size < uint64_t(kAnimNewHeaderBytes) ? size_t(size) : size_t(kAnimNewHeaderBytes);
    std::unique_ptr<uint8_t[]> head(new (std::nothrow) uint8_t[kAnimNewHeaderBytes]);
    if (!head || !source.read(0, head.get(), want)) return 0;
    return LoadHeader(head.get(), want, size, fullScreen);
}

// Finds the size by seeking to the end, then reads from offset 0. A short read is passed on as the
// head size, and a negative ftell fails.
int SpriteAnim::ReadHeader(std::FILE* file) {
    if (!file || std::fseek(file, 0, SEEK_END) != 0) return 0;
    long size = std::ftell(file);
    std::unique_ptr<uint8_t[]> head(new (std::nothrow) uint8_t[kAnimNewHeaderBytes]);
    if (size < 0 || !head || std::fseek(file, 0, SEEK_SET) != 0) return 0;
    size_t got = std::fread(head.get(), 1, kAnimNewHeaderBytes, file);
    return LoadHeader(head.get(), got, uint64_t(size), false);
}

int SpriteAnim::OpenWith(const char* path, int preload, int delay, bool fullScreen, const uint8_t* image,
                         size_t imageSize) {
    // A file that cannot be opened (or is malformed) empties the path and changes nothing else:
    // later loads fail quietly and the frame image keeps its last picture.
    image_ = nullptr;
    imageSize_ = 0;
    // The path needs room for its terminator in path_: 82 characters are accepted, 83 refused.
    if (!path || std::strlen(path) >= sizeof path_) {
        path_[0] = 0;
        return 0;
    }
    std::strcpy(path_, path);
    std::unique_ptr<FileSource> file =
        image ? std::make_unique<FileSource>(image, imageSize) : std::make_unique<FileSource>(path_);
    if (!file->isOpen()) {
        path_[0] = 0;
        return 0;
    }
    int headerBytes = LoadHeader(*file, fullScreen);
    // The source is closed once the header is read; frames are reopened on demand.
    file.reset();
    if (!headerBytes) {
        LogErrorf("%s file format error in SpriteAnim::Open()", path_);
        path_[0] = 0;
        return 0;
    }
    // The image is recorded only after the header checks pass.
    image_ = image;
    imageSize_ = imageSize;
    FreePreloaded();  // the frames held belong to the file opened before
    preloaded_ = preload ? 1 : 0;
    const AnimFrameTable& t = header_->table;
    // The canvas is recreated only when its size differs or it has no buffer. AttachCanvas follows
    // so the frame image uses the new buffer.
    if (canvas_.GetWidth() != t.canvasWidth || canvas_.GetHeight() != t.canvasHeight || !canvas_.GetBuffer())
        canvas_.Create(t.canvasWidth, t.canvasHeight);
    AttachCanvas();  // never left on a canvas buffer that was just replaced
    delay_ = delay;
    drawOffsetX_ = drawOffsetY_ = 0;
    // A null frame buffer here means the canvas could not be created.
    if (!frame_.GetBuffer()) {
        LogError("membuf NULL");
        showing_ = false;
        return 0;
    }
    showing_ = true;
    // Both branches leave current_ at end_. Step then advances without waiting, and Advance's ++
    // passes end_ and wraps to loopStart_. For range 5..12, current 12 becomes 13, then 5.
    if (preloaded_) {
        PreloadAction(0);
        // The next step shows the action's first frame; an action held as empty keeps its hold.
        if (end_ > loopStart_) current_ = end_;
    } else {
        PlayFromStart(0, t.frameCount);
    }
    // The first delay is measured from the end of opening.
    lastClock_ = ProcessClockMs();
    return 1;
}

int SpriteAnim::Open(const char* path, int preload, int delay) {
    return OpenWith(path, preload, delay, false, nullptr, 0);
}

int SpriteAnim::OpenFullScreen(const char* path, int preload, int delay) {
    return OpenWith(path, preload, delay, true, nullptr, 0);
}

int SpriteAnim::OpenImage(const char* path, const uint8_t* data, size_t size, int preload, int delay) {
    // Null data empties the path rather than falling back to reading the path from disk.
    if (!data) {
        path_[0] = 0;
        return 0;
    }
    return OpenWith(path, preload, delay, false, data, size);
}

// A source that no longer opens empties the path, so later loads return false without retrying.
// AttachCanvas switches the frame image off any preloaded frame before the canvas is overwritten.
bool SpriteAnim::LoadFrame(int n) {
    if (!path_[0]) return false;
    std::unique_ptr<FileSource> file = OpenSource();
    if (!file->isOpen()) {
        path_[0] = 0;
        return false;
    }
    AttachCanvas();
    if (!canvas_.GetBuffer()) {
        LogError("membuf NULL");
        return false;
    }
    // Rows are written a canvas width apart.
    AnimFrameRead read = ReadAnimFrame(*file, *header_, n, fileSize_, canvas_.GetBuffer(), canvas_.GetWidth());
    if (read == AnimFrameRead::NoTempBuffer) LogError("zipbuf NULL");
    return read == AnimFrameRead::Loaded;
}

std::unique_ptr<uint16_t[]> SpriteAnim::LoadFrameCopy(int n) {
    if (!path_[0]) return nullptr;
    std::unique_ptr<FileSource> file = OpenSource();
    if (!file->isOpen()) {
        path_[0] = 0;
        return nullptr;
    }
    const AnimFrameTable& t = header_->table;
    std::unique_ptr<uint16_t[]> copy;
    // An out-of-range frame number or a zero-sized frame returns null without reading; the buffer
    // width comes from AnimFrameWidth.
    if (n >= 0 && n < t.frameCount && t.width[n] != 0 && t.height[n] != 0) {
        int width = AnimFrameWidth(t, n);
        copy.reset(new (std::nothrow) uint16_t[size_t(width) * size_t(t.height[n])]);
        if (!copy) {
            LogError("membuf NULL");
        } else {
            AnimFrameRead read = ReadAnimFrame(*file, *header_, n, fileSize_, copy.get(), width);
            if (read == AnimFrameRead::NoTempBuffer) LogError("zipbuf NULL");
            // A partly read frame is discarded rather than returned.
            if (read != AnimFrameRead::Loaded) copy.reset();
        }
    }
    return copy;
}

void SpriteAnim::PreloadAction(int n) {
    if (n == -1) return;
    const AnimFrameTable& t = header_->table;
    // preloaded_ is set and the old frames freed before the range check, so a refused action
    // leaves count 0 and no frames.
    preloaded_ = 1;
    FreePreloaded();
    preloadStart_ = 0;
    if (!SetActionRange(n)) return;
    showing_ = true;
    // preloadStart_ maps frame numbers to slots: frame loopStart_ + i lives in
    // preloadedFrames_[i].
    current_ = preloadStart_ = loopStart_;
    int count = end_ - loopStart_;
    // For a 45-frame action, its first 30 frames are held; ShowCurrent reads frames 30 to 44 from
    // the file.
    if (count > kAnimMaxPreloaded) count = kAnimMaxPreloaded;
    if (!path_[0] || !OpenSource()->isOpen()) return;  // nothing preloaded; the count stays 0
    for (int i = 0; i < count; ++i) {
        int frame = loopStart_ + i;
        // A frame that fails to load leaves a null slot, and ShowCurrent reads that frame from the
        // file instead.
        preloadedFrames_[i] = LoadFrameCopy(frame);
        if (preloadedFrames_[i]) {
            int width = AnimFrameWidth(t, frame);
            // Preloaded frames are converted once here; the stride is the frame width because each
            // buffer is frame-sized.
            ConvertForDisplay(preloadedFrames_[i].get(), width, t.height[frame], width);
        }
    }
    // The count includes null slots; ShowCurrent checks each slot.
    preloadCount_ = count;
    ShowCurrent();
}

bool SpriteAnim::ActionInFrames(int n) const {
    // Action n spans boundaries[n] up to boundaries[n + 1] - 1. Equal boundaries (10, 10) or an
    // end past the frame count (10 to 25 in a 20-frame file) are refused.
    const AnimFrameTable& t = header_->table;
    return n >= 0 && n < kAnimActions && t.boundaries[n] >= 0 && t.boundaries[n] < t.boundaries[n + 1] &&
           t.boundaries[n + 1] <= t.frameCount;
}

bool SpriteAnim::ShowCurrent() {
    const AnimFrameTable& t = header_->table;
    int index = current_ - preloadStart_;
    if (preloaded_ && index >= 0 && index < preloadCount_ && preloadedFrames_[index]) {
        int width = AnimFrameWidth(t, current_);
        return frame_.Attach(width, t.height[current_], preloadedFrames_[index].get());
    }
    // The frame is converted in place in the canvas, with the canvas width as stride.
    if (!LoadFrame(current_)) return false;
    int width = AnimFrameWidth(t, current_);
    ConvertForDisplay(canvas_.GetBuffer(), width, t.height[current_], canvas_.GetWidth());
    return true;
}

AnimStepResult SpriteAnim::Advance(int mode, SpriteAnim* observer) {
    ++current_;
    // With the trigger 4 frames before end 20, the observer is told on frames 16 to 20.
    // kAnimNoTrigger lies past any end the frame count allows here.
    if (observer && trigger_ <= current_ && current_ <= end_) observer->SetBob();
    int done = 0;
    // For range 5..12, going from 11 to 12 reports done. Mode 0 then shows 5 and mode 1 shows 11
    // again. After HoldNoFrames, -1 becomes 0 == end_, so the first step reports done.
    if (current_ == end_) {
        done = 1;
        current_ = mode == 0 ? loopStart_ : end_ - 1;
    } else if (current_ > end_) {
        current_ = loopStart_;
    }
    // If the frame image has no buffer after showing, done is reported as 0 even when the range
    // ended.
    if (showing_) {
        ShowCurrent();
        if (!frame_.GetBuffer()) {
            LogError("membuf NULL");
            return {0, current_, end_};
        }
    }
    return {done, current_, end_};
}

AnimStepResult SpriteAnim::Step(int mode, SpriteAnim* observer) {
    // In mode 1 a held last frame reports done at once, without consulting the clock.
    if (mode == 1 && current_ == end_ - 1) return {1, current_, end_};
    bool due = IntervalElapsed(lastClock_, uint32_t(delay_)) != 0;
    // Right after a play starts (current_ == end_), the step happens without waiting for the
    // delay.
    if (!due && current_ != end_) return {0, current_, end_};
    AnimStepResult result = Advance(mode, observer);
    if (!frame_.GetBuffer()) return result;
    // Pixel (0, 0) is only zeroed while a frame is shown.
    if (showing_) frame_.PutPixel(0, 0, 0);
    return result;
}

AnimStepResult SpriteAnim::StepNow(int mode, SpriteAnim* observer) { return Advance(mode, observer); }

AnimStepResult SpriteAnim::StepBack(int mode, SpriteAnim* observer) {
    --current_;
    if (observer && trigger_ <= current_ && current_ <= end_) observer->SetBob();
    // end_ is one past the range, so the next Advance wraps to loopStart_.
    if (current_ < loopStart_) current_ = end_;
    if (showing_) ShowCurrent();
    return {0, current_, end_};
}

void SpriteAnim::HoldNoFrames(const char* range) {
    LogErrorf("%s %s: no frame to play", path_, range);
    // current_ -1 with end_ 0 makes the next Advance land exactly on end_ and report done.
    loopStart_ = end_ = 0;
    current_ = -1;
    showing_ = false;
}

bool SpriteAnim::SetRange(int first, int end) {
    const int frames = header_->table.frameCount;
    // With 20 frames, (-5, 8) becomes 0..8. Both (25, 30) and (8, 3) leave no frame and are held.
    const int kept = std::clamp(first, 0, frames), keptEnd = std::clamp(end, 0, frames);
    if (kept >= keptEnd) {
        char range[48];
        std::snprintf(range, sizeof range, "frames %d to %d", first, end);
        HoldNoFrames(range);
        return false;
    }
    loopStart_ = kept;
    end_ = keptEnd;
    return true;
}

bool SpriteAnim::SetActionRange(int n) {
    if (!ActionInFrames(n)) {
        char action[32];
        std::snprintf(action, sizeof action, "action %d", n);
        HoldNoFrames(action);
        return false;
    }
    loopStart_ = header_->table.boundaries[n];
    end_ = header_->table.boundaries[n + 1];
    return true;
}

void SpriteAnim::PlayFromStart(int first, int end) {
    if (!SetRange(first, end)) return;
    current_ = end_;
    // After a failed open the path is empty, so the range plays but nothing is shown.
    showing_ = path_[0] != 0;
}

void SpriteAnim::PlayPreloaded() {
    preloaded_ = 1;
    if (!SetActionRange(0)) return;
    // Starting on end_ - 1 makes the next Advance reach end_: the first step reports done and, in
    // mode 0, shows loopStart_.
    current_ = end_ - 1;
    showing_ = path_[0] != 0;
}

void SpriteAnim::PlayRange(int first, int end) {
    lastClock_ = ProcessClockMs();
    PlayFromStart(first, end);
}

void SpriteAnim::PlayAll() {
    lastClock_ = ProcessClockMs();
    preloaded_ = 0;
    AttachCanvas();
    PlayFromStart(0, header_->table.frameCount);
}

void SpriteAnim::GetFrameTable(AnimFrameTable* destination) const { std::memcpy(destination, &header_->table, sizeof *destination); }

void SpriteAnim::SetDrawOffset(int x, int y) {
    drawOffsetX_ = x;
    drawOffsetY_ = y;
}

void SpriteAnim::SetTrigger(int flag) {
    bob_ = 0;
    // The trigger is fixed from the current range's end, so it must be set after the range: end 20
    // gives 16. Playing another range does not move it.
    trigger_ = flag ? end_ - 4 : kAnimNoTrigger;
}

int SpriteAnim::SetDelay(int ticks) {
    delay_ = ticks;
    return 1;
}

bool SpriteAnim::DecodeFrame(int n, uint16_t* destination, const uint16_t* words, size_t count, int stride,
                             int heightHint) const {
    const AnimFrameTable& t = header_->table;
    if (n < 0 || n >= t.frameCount) return false;
    // The canvas width is the default only when both stride and heightHint are 0.
    if (stride == 0 && heightHint == 0) stride = t.canvasWidth;
    int width = AnimFrameWidth(t, n);
    // The hint only lowers the row count: hint 10 on a 30-row frame writes 10 rows, and hint 40
    // writes 30.
    int height = heightHint > 0 && heightHint < t.height[n] ? heightHint : t.height[n];
    return DecodeAnimRle(words, count, destination, stride, width, height);
}
