// SpriteAnim: one open frame animation (.A16 or .ma), stepped by the process clock and drawn
// through VIDEO.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "base/file_source.h"
#include "media/anim_file.h"
#include "media/video.h"

struct IDirectDrawSurface4;

// What a step reports: 1 when the range ran out on this step (or the last frame is held), the
// frame now current and the end of the range.
struct AnimStepResult {
    int done;
    int current;
    int end;
};

struct AnimRect {
    int left, top, right, bottom;
};

constexpr int kAnimMaxPreloaded = 30;
constexpr int kAnimPathBytes = 83;  // up to 82 characters
constexpr int kAnimNoTrigger = 10000;

// An animation's frames are read from its file on demand, one seek and one read per frame, into
// a canvas-size buffer; or, for one preloaded action, held in memory, one buffer per frame. The
// frame image shows the current frame at (0, 0): attached to the canvas (rows a canvas width
// apart) or to the preloaded frame's own buffer. Frames from .A16 files (a path ending in "6")
// are RGB565 and converted on an RGB555 display; .ma frames are used as stored.
//
// The file's table is checked when the file opens: a file whose frames do not fit its canvas or
// its length is refused. An action number outside the file's actions, or whose boundaries leave
// the frames, shows nothing until another range is played.
//
// Not copyable: the frame image points into the object's own buffers.
class SpriteAnim {
public:
    SpriteAnim();
    virtual ~SpriteAnim();
    SpriteAnim(const SpriteAnim&) = delete;
    SpriteAnim& operator=(const SpriteAnim&) = delete;

    // Frees the preloaded frames (the frame image goes back to the canvas first); count 0.
    virtual void FreePreloaded();
    // Opens path (at most 82 characters): reads and checks its header, sizes the canvas, sets the
    // delay (milliseconds between frames) and clears the draw offsets. With preload, action 0 is
    // preloaded and the next step shows its first frame; otherwise the whole file plays from
    // frame 0 at the next step. Either range, when it holds no frame (a file of no frames, an
    // empty action 0), is logged and ends at the first step, as PlayRange's. Returns 1; 0 when
    // the file cannot be opened or is malformed (the path is emptied and the error logged) or the
    // canvas cannot be made ("membuf NULL").
    virtual int Open(const char* path, int preload, int delay);
    // Open with a 640 x 480 canvas, whatever the file says.
    virtual int OpenFullScreen(const char* path, int preload, int delay);
    // Open on the file's bytes in memory (size bytes at data, which must outlive the animation's
    // use of them): path names the animation (the .A16 rule, reports) and every frame is read from
    // the bytes until the next opening. Recompress refuses such an animation.
    int OpenImage(const char* path, const uint8_t* data, size_t size, int preload, int delay);
    // Advances one frame once delay milliseconds of the process clock have passed since the last
    // step (at once when current is the end of the range). Mode 0 loops the range, mode 1 holds
    // its last frame. The observer's SetBob is called when the new frame lies between the trigger
    // and the end. Sets pixel (0, 0) of the frame to 0, the key of the keyed blits.
    virtual AnimStepResult Step(int mode, SpriteAnim* observer);
    // The same without the hold test and the clock, and leaving pixel (0, 0) as it is.
    virtual AnimStepResult StepNow(int mode, SpriteAnim* observer);
    // Goes one frame back; below the first frame of the range current becomes the end.
    virtual AnimStepResult StepBack(int mode, SpriteAnim* observer);
    // Plays action 0 from memory, starting on its last frame; an action without frames, or whose
    // boundaries leave the frames, shows nothing and its first step reports the end.
    virtual void PlayPreloaded();
    // Plays frames first to end - 1; the next step shows first at once. Numbers outside the
    // file's frames (0 to the frame count) are cut to them; a range left with no frame (empty or
    // reversed, inside the file or past it) is logged, shows nothing and its first step reports
    // the end, so every range steps without overflow and every wait for its end ends.
    virtual void PlayRange(int first, int end);
    // Plays every frame of the file, read from the file; a file of no frames as an empty range.
    virtual void PlayAll();
    // Holds the frames of action n in memory (at most the first 30; later frames of a longer
    // action are read from the file) and plays that action. -1 does nothing; an action without
    // frames, or whose boundaries leave the frames, shows nothing and its first step reports the end.
    virtual void PreloadAction(int n);
    virtual int GetRangeLength() const { return end_ - loopStart_; }
    // Copies the 41176-byte frame table.
    virtual void GetFrameTable(AnimFrameTable* destination) const;

    // Drawing: the current frame lands at (x + its x offset + draw offset x, y + its y offset +
    // draw offset y); nothing is drawn when no frame is shown. Buffers are 640 x 480 scene buffers.
    // Nothing when x > 639 or y > 479; multiply uses VIDEO::MultiplyToBuffer.
    virtual void DrawToBuffer(int x, int y, uint16_t* buffer, int multiply) const;
    // VIDEO::MaskBlendToBuffer toward second, at (0, 0) plus the offsets.
    virtual void DrawMaskBlend(uint16_t* buffer, const uint16_t* second) const;
    // Style 1 darkened, 2 ARGB4444-blended, 3 tinted toward white, any other plain. While the bob
    // (hit shake) is on, odd frames are drawn darkened two pixels lower and even frames in the
    // asked style two pixels higher.
    virtual void DrawStyled(uint16_t* buffer, int style, int x, int y) const;
    // Pastes the frame into target at the frame's own offsets (no draw offset).
    virtual void DrawIntoImage(VIDEO& target) const;
    virtual void SetDrawOffset(int x, int y);
    virtual int GetEndFrame() const { return end_; }
    virtual int GetCurrentFrame() const { return current_; }
    // Bob off; with flag the observer is notified from 4 frames before the end, else never.
    virtual void SetTrigger(int flag);
    virtual void SetBob() { bob_ = 1; }
    // Rewrites the file with every raw frame that encodes to under 70 percent of its size encoded,
    // in the new layout. The file is replaced only when the whole new file was written. Returns
    // false (file unchanged) on any failure.
    virtual bool Recompress();
    // Encodes frame n from source (rows a canvas width apart) into output; returns the word count,
    // or 0 when the frame is not worth encoding.
    virtual size_t EncodeFrame(int n, const uint16_t* source, std::vector<uint16_t>& output) const;
    // Decodes words of run-length frame n into destination with rows stride pixels apart (stride
    // 0 with heightHint 0: the canvas width); heightHint, when positive, caps the rows written at
    // what the destination holds. False when the data does not fit the frame.
    virtual bool DecodeFrame(int n, uint16_t* destination, const uint16_t* words, size_t count, int stride,
                             int heightHint) const;
    // Reads frame n from the file into the canvas (not converted). False when nothing was loaded.
    virtual bool LoadFrame(int n);
    virtual AnimRect GetFrameRect(int x, int y) const;
    // Frame n in a buffer of its own width x height (not converted); null when there is none.
    virtual std::unique_ptr<uint16_t[]> LoadFrameCopy(int n);
    virtual int SetDelay(int ticks);
    // Reads and checks the header of an open file; returns 4216 or 45392, 0 for a malformed file
    // (the animation's header is then left as it was).
    virtual int ReadHeader(std::FILE* file);

    // Surface drawing (Win32 build only, media/win32/anim_surface.cpp).
    void DrawToSurfaceAt(int x, int y, IDirectDrawSurface4* surface, int multiply) const;
    void DrawToSurface(IDirectDrawSurface4* surface, int x, int y, int multiply) const;
    void DrawToSurfaceAtOffset(IDirectDrawSurface4* surface, int multiply) const;
    void DrawToSurfaceNoShadow(IDirectDrawSurface4* surface, int x, int y, int unclipped) const;

    // For tests and tools.
    const VIDEO& FrameImage() const { return frame_; }
    const char* GetPath() const { return path_; }
    int GetPreloadCount() const { return preloadCount_; }
    bool IsPreloaded() const { return preloaded_ != 0; }
    int GetBob() const { return bob_; }
    int GetTrigger() const { return trigger_; }

private:
    int OpenWith(const char* path, int preload, int delay, bool fullScreen, const uint8_t* image, size_t imageSize);
    // The animation's bytes: its file image, else its file (null when the path is empty).
    std::unique_ptr<FileSource> OpenSource() const;
    // ReadHeader on the first bytes of a file of fileSize bytes, with the canvas taken as
    // 640 x 480 when fullScreen.
    int LoadHeader(const uint8_t* head, size_t headSize, uint64_t fileSize, bool fullScreen);
    int LoadHeader(FileSource& source, bool fullScreen);
    // Every range played goes through SetRange or SetActionRange, so that one without frames is
    // held by HoldNoFrames whatever path asked for it.
    // Sets the range to first and end cut to the frames. False, logged and with nothing to show,
    // when that leaves no frame.
    bool SetRange(int first, int end);
    // Sets the range to action n's frames. False, logged and with nothing to show, when the action
    // holds no frame or its boundaries leave the file's.
    bool SetActionRange(int n);
    // SetRange, with the first frame shown at the next step.
    void PlayFromStart(int first, int end);
    // No frame to show, held just before an empty range (range names it in the log): the next
    // step reports the end, so a wait for it ends.
    void HoldNoFrames(const char* range);
    // True when action n holds frames, all within the file's (its boundaries in order).
    bool ActionInFrames(int n) const;
    // Steps 3 to 5 of a step: advance, notify, wrap, show.
    AnimStepResult Advance(int mode, SpriteAnim* observer);
    // Shows frame current: its preloaded buffer, else read from the file (converted for .A16).
    bool ShowCurrent();
    void AttachCanvas();
    bool IsA16() const;
    void ConvertForDisplay(uint16_t* pixels, int width, int height, int stride) const;
    // The frame whose geometry drawing uses, or -1 when nothing is shown.
    int DrawnFrame() const;
    enum class Blit { Keyed, Darken, Argb4444, TintWhite, Multiply };
    // Draws the frame at (x, y) plus the offsets into a scene buffer.
    void DrawAt(int x, int y, Blit blit, uint16_t* buffer) const;

    VIDEO frame_;            // the frame image: attached to canvas_ or to a preloaded frame
    VIDEO canvas_;           // the canvas-size buffer file frames are read into
    uint8_t bob_ = 0;
    char path_[kAnimPathBytes] = {};
    const uint8_t* image_ = nullptr;  // the file image frames are read from, or null: the file
    size_t imageSize_ = 0;
    std::unique_ptr<AnimHeader> header_;  // block and table of the open file
    uint64_t fileSize_ = 0;
    int trigger_ = kAnimNoTrigger;
    int current_ = 0;
    int loopStart_ = 0;
    int end_ = 0;
    int delay_ = 0;
    uint32_t lastClock_ = 0;
    int drawOffsetX_ = 0;
    int drawOffsetY_ = 0;
    uint8_t preloaded_ = 0;
    int preloadCount_ = 0;
    int preloadStart_ = 0;   // the frame preloadedFrames_[0] holds
    std::unique_ptr<uint16_t[]> preloadedFrames_[kAnimMaxPreloaded];
    bool showing_ = false;   // false after an action out of range: nothing to draw
};
