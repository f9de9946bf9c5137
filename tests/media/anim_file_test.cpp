// Animation files: both header layouts, the run-length codec, and refusing malformed files.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "media/anim.h"
#include "media/anim_file.h"
#include "media/anim_rle.h"
#include "media/video.h"
#include "tests/media/anim_fixtures.h"
#include "tests/media/media_fixtures.h"
#include "tests/support/test_files.h"
#include "tools/formats/anim_file_writer.h"

namespace {

// Copies the current frame's pixels out of the frame image row by row; the rectangle taken at
// position 0, 0 gives the frame's width and height, and rows are the image's width apart, so any
// image area right of the frame is left out.
std::vector<uint16_t> FramePixels(const SpriteAnim& anim) {
    const VIDEO& f = anim.FrameImage();
    AnimRect r = anim.GetFrameRect(0, 0);
    std::vector<uint16_t> out;
    for (int y = 0; y < r.bottom - r.top; ++y)
        for (int x = 0; x < r.right - r.left; ++x) out.push_back(f.GetBuffer()[y * f.GetWidth() + x]);
    return out;
}

// Every pixel of the frame image.
std::vector<uint16_t> ImagePixels(const SpriteAnim& anim) {
    const VIDEO& f = anim.FrameImage();
    // An image without a buffer gives an empty list.
    if (!f.GetBuffer()) return {};
    return std::vector<uint16_t>(f.GetBuffer(), f.GetBuffer() + f.GetWidth() * f.GetHeight());
}

// Each row starts with a 0 and then holds items: a positive n followed by n literal pixels, or -n
// followed by one pixel repeated n times; a last 0 ends the frame. Here row 0 is 0, 3, A, B, C,
// -22, C and row 1 is 0, -25, P, and the final 0 makes 11 words.
TEST(AnimRle, EncodesRunsAndLiteralsAsTheRowsGo) {
    const uint16_t A = 0x1111, B = 0x2222, C = 0x3333, P = 0x4444;
    // Row 0: A B C and 22 more C; row 1: 25 times P.
    std::vector<uint16_t> frame = {A, B};
    frame.insert(frame.end(), 23, C);
    frame.insert(frame.end(), 25, P);
    std::vector<uint16_t> out;
    ASSERT_EQ(EncodeAnimRle(frame.data(), 25, 25, 2, out), 11u);
    // The literal keeps its last C; the run repeats C from the next pixel on.
    EXPECT_EQ(out, (std::vector<uint16_t>{0, 3, A, B, C, uint16_t(-22), C, 0, uint16_t(-25), P, 0}));

    // An empty words list means the encoder returned 0 and left the row raw: P x 8, A, B would
    // encode to 0, -8, P, 2, A, B, 0, seven words, which the encoder refuses, while the six words
    // of the first case are kept.
    struct Case {
        std::vector<uint16_t> row;
        std::vector<uint16_t> words;  // empty: stays raw
    } cases[] = {
        {{P, P, P, P, P, C, C, C, C, C}, {0, uint16_t(-5), P, uint16_t(-5), C, 0}},  // 6 of 10 words: encoded
        {{P, P, P, P, P, P, P, P, A, B}, {}},                                        // 7 of 10: 70 percent, raw
        {{A, B, A, B, A, B, A, B, A, B}, {}},                                        // would outgrow the frame
    };
    for (const Case& c : cases) {
        size_t n = EncodeAnimRle(c.row.data(), 10, 10, 1, out);
        EXPECT_EQ(out, c.words);
        EXPECT_EQ(n, c.words.size());
    }
    // A B B C P ...: the literal A B ends where B repeats, and the repeated B opens the next item,
    // a literal again since C follows it.
    std::vector<uint16_t> abb(40, P);
    abb[0] = A;
    abb[1] = B;
    abb[2] = B;
    abb[3] = C;
    // Row 0 is 0, 2, A, B, then 3, B, C, P, then -15, P (2 + 3 + 15 = 20 pixels); row 1 is 0, -20,
    // P; the final 0 makes 14 words.
    ASSERT_EQ(EncodeAnimRle(abb.data(), 20, 20, 2, out), 14u);
    EXPECT_EQ(out, (std::vector<uint16_t>{0, 2, A, B, 3, B, C, P, uint16_t(-15), P, 0, uint16_t(-20), P, 0}));
}

TEST(AnimRle, DecodesWhatItEncodesAndRefusesWhatDoesNotFit) {
    std::mt19937 random(7);
    for (int trial = 0; trial < 200; ++trial) {
        // Widths 1 to 40, heights 1 to 20 and strides up to 4 pixels wider than the row; about two
        // thirds of the pixels are 0x1234 and the rest 0 to 3, giving both runs and literals.
        int w = 1 + int(random() % 40), h = 1 + int(random() % 20), stride = w + int(random() % 5);
        std::vector<uint16_t> source(size_t(stride) * size_t(h));
        for (uint16_t& p : source) p = uint16_t(random() % 3 ? 0x1234 : random() % 4);
        std::vector<uint16_t> words;
        // Frames the encoder leaves raw return 0 and are skipped; only the first w pixels of each
        // row are compared.
        if (!EncodeAnimRle(source.data(), stride, w, h, words)) continue;
        std::vector<uint16_t> back(source.size(), 0xDEAD);
        ASSERT_TRUE(DecodeAnimRle(words.data(), words.size(), back.data(), stride, w, h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) ASSERT_EQ(back[size_t(y * stride + x)], source[size_t(y * stride + x)]);
    }

    const uint16_t guard = 0xBEEF;
    struct Case {
        const char* what;
        std::vector<uint16_t> words;
        bool ok;
    } cases[] = {
        {"fits", {0, 2, 5, 6, 0, uint16_t(-2), 7, 0}, true},
        {"without the final 0", {0, 2, 5, 6, 0, uint16_t(-2), 7}, true},
        {"a literal past the row", {0, 3, 5, 6, 7, 0, 0}, false},
        {"a run past the row", {0, uint16_t(-3), 7, 0, 0}, false},
        {"a run of -32768", {0, 0x8000, 7, 0, 0}, false},
        {"an item before any row", {2, 5, 6, 0, 0}, false},
        {"a literal cut short", {0, 2, 5}, false},
        {"a run without its pixel", {0, uint16_t(-2)}, false},
        {"fewer rows", {0, 2, 5, 6}, false},
        {"more rows than the frame", {0, 1, 1, 0, 1, 2, 0, 1, 3, 0, 1, 4}, true},
    };
    for (const Case& c : cases) {
        // Rows 0 and 1 go to indexes 0-1 and 3-4; index 2 lies between the rows and 5 onward after
        // the frame, so a write out of place changes a guard, including for rows past the frame's
        // height. Failing cases may still have written inside the frame; only the guards are
        // checked.
        std::vector<uint16_t> out(3 * 2 + 4, guard);  // a 2 x 2 frame with rows 3 apart, then guards
        EXPECT_EQ(DecodeAnimRle(c.words.data(), c.words.size(), out.data(), 3, 2, 2), c.ok) << c.what;
        EXPECT_EQ(out[2], guard) << c.what;
        for (size_t i = 5; i < out.size(); ++i) EXPECT_EQ(out[i], guard) << c.what;
    }
}

TEST(AnimFile, ReadsBothLayoutsIntoOneTable) {
    for (bool newLayout : {false, true}) {
        SCOPED_TRACE(newLayout ? "new layout" : "old layout");
        ScopedWorkDir dir;
        UseLayout(1);
        FixtureAnim a;
        a.newLayout = newLayout;
        a.boundaries = {0, 1, 3};
        a.frames = {RawFrame(3, 2, 0x100, 1, 2), SolidEncodedFrame(4, 3, 0x0777), RawFrame(8, 6, 0x200)};
        std::vector<uint8_t> bytes = AnimFileBytes(a);
        WriteTestFile("walk.A16", bytes);

        AnimHeader header;
        // ParseAnimHeader returns where the frames begin, 4216 bytes in the old layout and 45392
        // in the new, which is also the first frame's offset; the offsets hold one entry more than
        // the frames, the last being the file's size.
        ASSERT_EQ(ParseAnimHeader(bytes.data(), bytes.size(), header), newLayout ? 45392 : 4216);
        EXPECT_TRUE(CheckAnimFrames(header, bytes.size()));
        EXPECT_EQ(header.table.frameCount, 3);
        EXPECT_EQ(header.table.canvasWidth, 8);
        EXPECT_EQ(header.table.boundaries[2], 3);
        EXPECT_EQ(header.table.x[0], 1);
        // An encoded frame is marked by a negative width: -4 for the 4 x 3 solid frame.
        EXPECT_EQ(header.table.width[1], -4);
        EXPECT_EQ(header.table.offset[0], newLayout ? 45392 : 4216);
        EXPECT_EQ(header.table.offset[3], int32_t(bytes.size()));

        SpriteAnim anim;
        ASSERT_EQ(anim.Open("walk.A16", 0, 100), 1);
        std::vector<std::vector<uint16_t>> seen;
        // Each StepNow moves to the next frame, 0, 1, 2, and the frame image then holds it
        // decoded.
        for (int i = 0; i < 3; ++i) {
            AnimStepResult r = anim.StepNow(0, nullptr);
            EXPECT_EQ(r.current, i);
            seen.push_back(FramePixels(anim));
        }
        EXPECT_EQ(seen[0], a.frames[0].words);
        EXPECT_EQ(seen[1], std::vector<uint16_t>(12, 0x0777));
        EXPECT_EQ(seen[2], a.frames[2].words);
        // The frame copies of preloading use each frame's own width.
        std::unique_ptr<uint16_t[]> copy = anim.LoadFrameCopy(1);
        ASSERT_TRUE(copy);
        EXPECT_EQ(std::vector<uint16_t>(copy.get(), copy.get() + 12), std::vector<uint16_t>(12, 0x0777));
        // Indexes outside 0 to 2 give no copy.
        EXPECT_FALSE(anim.LoadFrameCopy(3));
        EXPECT_FALSE(anim.LoadFrameCopy(-1));
    }
}

TEST(AnimFile, AFullTableEndsItsLastFrameAtTheEndOfTheFile) {
    ScopedWorkDir dir;
    UseLayout(1);
    FixtureAnim a;
    // 199 one-pixel raw frames fill the table with frame 199, the 200th, encoded after them; the
    // test expects frame 199 to be read up to the end of the file.
    for (int i = 0; i < 199; ++i) a.frames.push_back(RawFrame(1, 1, uint16_t(i + 1)));
    a.frames.push_back(SolidEncodedFrame(2, 2, 0x0ABC));  // frame 199, no entry after it
    WriteTestFile("full.ma", AnimFileBytes(a));
    SpriteAnim anim;
    ASSERT_EQ(anim.Open("full.ma", 0, 0), 1);
    std::unique_ptr<uint16_t[]> last = anim.LoadFrameCopy(199);
    ASSERT_TRUE(last);
    EXPECT_EQ(std::vector<uint16_t>(last.get(), last.get() + 4), std::vector<uint16_t>(4, 0x0ABC));
}

TEST(AnimFile, FullScreenOpeningUsesA640By480Canvas) {
    ScopedWorkDir dir;
    UseLayout(1);
    FixtureAnim a;
    a.frames = {RawFrame(20, 2, 0x100)};
    WriteTestFile("f.ma", AnimFileBytes(a));
    SpriteAnim anim;
    ASSERT_EQ(anim.OpenFullScreen("f.ma", 0, 0), 1);
    AnimFrameTable t;
    anim.GetFrameTable(&t);
    EXPECT_EQ(t.canvasWidth, 640);
    EXPECT_EQ(t.canvasHeight, 480);
    EXPECT_EQ(anim.FrameImage().GetWidth(), 640);
    anim.StepNow(0, nullptr);
    // The pixel at row 1, column 2 sits at index 640 + 2, the canvas width of 640 being the row
    // step; the test expects 0x100 + 20 + 2 there.
    EXPECT_EQ(anim.FrameImage().GetBuffer()[640 + 2], 0x100 + 20 + 2);  // rows 640 apart

    // The frame codec through the table: rows a canvas width apart, or as asked.
    std::vector<uint16_t> source(640 * 2, 0x0F0F), words;
    // EncodeFrame reads the source with rows the canvas width, 640, apart, so the 640 x 2 source
    // supplies the 20 x 2 frame's two rows.
    ASSERT_GT(anim.EncodeFrame(0, source.data(), words), 0u);
    std::vector<uint16_t> back(20 * 2, 0);
    // With a last argument of 0 both frame rows are written, 20 apart as asked, filling all 40
    // pixels.
    EXPECT_TRUE(anim.DecodeFrame(0, back.data(), words.data(), words.size(), 20, 0));
    EXPECT_EQ(back, std::vector<uint16_t>(40, 0x0F0F));
    std::vector<uint16_t> oneRow(20, 0);
    EXPECT_TRUE(anim.DecodeFrame(0, oneRow.data(), words.data(), words.size(), 20, 1));  // rows capped at 1
    EXPECT_EQ(oneRow, std::vector<uint16_t>(20, 0x0F0F));
}

TEST(AnimFile, RefusesMalformedFilesWithoutTouchingTheAnimation) {
    ScopedWorkDir dir;
    LogCapture log;
    UseLayout(1);
    FixtureAnim good;
    good.boundaries = {0, 2};
    good.frames = {RawFrame(3, 2, 0x100), SolidEncodedFrame(2, 2, 0x0555)};
    std::vector<uint8_t> base = AnimFileBytes(good);
    FixtureAnim newGood = good;
    newGood.newLayout = true;
    std::vector<uint8_t> newBase = AnimFileBytes(newGood);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    // Each case copies one good file, old layout or new, and overwrites one 32-bit value at a byte
    // offset; the old layout's frame count is at 0, the new one's at 4216, and the old canvas
    // width and height at 8 and 12.
    auto patched = [&](const char* what, size_t offset, int32_t value, bool newLayout = false) {
        std::vector<uint8_t> b = newLayout ? newBase : base;
        PatchInt32(b, offset, value);
        cases.push_back({what, b});
    };
    // The old layout opens with 200 frames, so 201 is one past that; the new layout is tried with
    // 2049.
    patched("201 frames in the old layout", 0, 201);
    patched("2049 frames in the new layout", 4216, 2049, true);
    patched("a negative frame count", 4216, -3, true);
    patched("no canvas width", 8, 0);
    patched("a negative canvas height", 12, -6);
    patched("a canvas side over 16384", 8, 16385);
    {
        std::vector<uint8_t> b = base;
        PatchInt32(b, 8, 16384);
        PatchInt32(b, 12, 1025);
        cases.push_back({"a canvas over 2^24 pixels", b});
    }
    // TableEntryOffset's second value picks the field (0 x, 1 y, 2 width, 3 height, 4 offset) and
    // its third the frame, as the case names show.
    patched("an x offset of INT_MAX", TableEntryOffset(false, 0, 0), INT32_MAX);
    patched("a y offset of INT_MIN", TableEntryOffset(true, 1, 1), INT32_MIN, true);
    patched("an x offset past 16384", TableEntryOffset(false, 0, 1), 16385);
    patched("a y offset below -16384", TableEntryOffset(false, 1, 0), -16385);
    patched("a frame wider than the canvas", TableEntryOffset(false, 2, 0), 9);
    patched("an encoded frame wider than the canvas", TableEntryOffset(false, 2, 1), -9);
    patched("a negative height", TableEntryOffset(false, 3, 0), -1);
    patched("a frame taller than the canvas", TableEntryOffset(true, 3, 0), 7, true);
    patched("an offset inside the header", TableEntryOffset(false, 4, 0), 100);
    patched("an offset past the file", TableEntryOffset(false, 4, 1), 1 << 30);
    // Frame 0 is raw 3 x 2, six 16-bit pixels or 12 bytes, but starting 4 bytes before the end of
    // the file leaves only 4.
    patched("a raw frame running past the file", TableEntryOffset(false, 4, 0), int32_t(base.size()) - 4);
    // Offset entry 2 ends frame 1; setting it to 4216, the end of the old header, puts that end
    // before frame 1's start.
    patched("an encoded frame ending before it starts", TableEntryOffset(false, 4, 2), 4216);
    patched("an encoded frame ending past the file", TableEntryOffset(true, 4, 2), int32_t(newBase.size()) + 2, true);
    // 4000 bytes stop before the 4216-byte old header ends, and 30000 before the 45392-byte new
    // one.
    cases.push_back({"a file shorter than the old header", std::vector<uint8_t>(base.begin(), base.begin() + 4000)});
    cases.push_back({"a new header cut short", std::vector<uint8_t>(newBase.begin(), newBase.begin() + 30000)});

    WriteTestFile("good.A16", base);
    // Each case first opens the good file and loads frame 0, so the checks show that a refused
    // Open clears the path but keeps the picture, and that stepping afterward changes no pixel of
    // the image.
    for (const Case& c : cases) {
        SpriteAnim anim;
        ASSERT_EQ(anim.Open("good.A16", 0, 0), 1);
        anim.StepNow(0, nullptr);
        std::vector<uint16_t> before = FramePixels(anim);
        WriteTestFile("bad.A16", c.bytes);
        EXPECT_EQ(anim.Open("bad.A16", 0, 0), 0) << c.what;
        EXPECT_STREQ(anim.GetPath(), "") << c.what;
        EXPECT_EQ(FramePixels(anim), before) << c.what;  // the last picture stays
        std::vector<uint16_t> image = ImagePixels(anim);
        anim.StepNow(0, nullptr);  // and later loads fail quietly
        EXPECT_EQ(ImagePixels(anim), image) << c.what;
    }
    // The error report names the file and ends with a carriage return and line feed.
    EXPECT_NE(log.Reports().find("bad.A16 file format error in SpriteAnim::Open()\r\n"), std::string::npos);

    SpriteAnim anim;
    // A file that does not exist is refused as well.
    EXPECT_EQ(anim.Open("missing.A16", 1, 0), 0);
    EXPECT_EQ(anim.Open(std::string(83, 'a').c_str(), 0, 0), 0);  // longer than 82 characters
    EXPECT_STREQ(anim.GetPath(), "");
}

}  // namespace
