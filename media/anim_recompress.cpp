// SpriteAnim's frame encoder and the recompressor that rewrites a file with encoded frames.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "base/byte_writer.h"
#include "base/file_io.h"
#include "base/file_source.h"
#include "media/anim.h"
#include "media/anim_file.h"
#include "media/anim_rle.h"
#include "media/error_log.h"

namespace {

// The new layout's header: the 4216-byte block with its first int32 set to -1, then the table.
void WriteNewHeader(ByteWriter& w, const uint8_t (&block)[kAnimOldHeaderBytes], const AnimFrameTable& t) {
    // The -1 marker makes ParseAnimHeader choose the new layout on reload; the rest of the block
    // is kept as read.
    w.i32(-1).bytes(block + 4, kAnimOldHeaderBytes - 4);
    w.i32(t.frameCount).i32(t.reserved).i32(t.canvasWidth).i32(t.canvasHeight);
    for (int32_t b : t.boundaries) w.i32(b);
    for (const int32_t* array : {t.x, t.y, t.width, t.height, t.offset})
        for (int i = 0; i < kAnimMaxFrames; ++i) w.i32(array[i]);
}

bool WriteWords(AtomicFileWriter& out, const uint16_t* words, size_t count) {
    ByteWriter w;
    for (size_t i = 0; i < count; ++i) w.u16(words[i]);
    return out.write(w.data().data(), w.size());
}

}  // namespace

// The source stride is canvasWidth, as in the canvas Recompress reads into. Returns 0 with output
// cleared for a frame out of range or when encoding saves too little.
size_t SpriteAnim::EncodeFrame(int n, const uint16_t* source, std::vector<uint16_t>& output) const {
    const AnimFrameTable& t = header_->table;
    output.clear();
    if (n < 0 || n >= t.frameCount) return 0;
    int width = AnimFrameWidth(t, n);
    return EncodeAnimRle(source, t.canvasWidth, width, t.height[n], output);
}

bool SpriteAnim::Recompress() {
    // Nothing is rewritten without a path or when image_ is set.
    if (!path_[0] || image_) return false;
    auto sourceFile = std::make_unique<FileSource>(path_);
    FileSource& source = *sourceFile;
    if (!source.isOpen()) {
        // Clearing the path makes later calls return at the first test.
        path_[0] = 0;
        return false;
    }
    if (!LoadHeader(source, false)) {
        LogErrorf("%s file format error in SpriteAnim::Recompress()", path_);
        return false;
    }
    const AnimHeader& header = *header_;
    const AnimFrameTable& t = header.table;
    // One canvas-sized buffer with stride canvasWidth is reused for every raw frame.
    std::unique_ptr<uint16_t[]> canvas(new (std::nothrow) uint16_t[size_t(t.canvasWidth) * size_t(t.canvasHeight)]);
    if (!canvas) {
        LogError("membuf NULL");
        return false;
    }

    AtomicFileWriter out(path_);
    if (!out.isOpen()) return false;
    AnimFrameTable rewritten = t;
    // 45392 zero bytes reserve the header's place, and the frames follow them. The header with the
    // final offsets is written over this space at the end.
    bool ok = out.write(std::vector<uint8_t>(kAnimNewHeaderBytes).data(), kAnimNewHeaderBytes);  // filled in below
    // running is the file position of the next frame, starting right after the new header.
    uint32_t running = kAnimNewHeaderBytes;
    std::vector<uint16_t> encoded;
    for (int n = 0; ok && n < t.frameCount; ++n) {
        // The offset is set before empty frames are skipped, so an empty frame shares the next
        // frame's offset.
        rewritten.offset[n] = int32_t(running);
        int width = t.width[n], height = t.height[n];
        if (width == 0 || height == 0) continue;
        if (width < 0) {
            // Already encoded: copied as it stands.
            size_t bytes = size_t(AnimFrameEnd(header, n, fileSize_) - uint32_t(t.offset[n]));
            std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[bytes]);
            if (!copy) {
                LogError("zipbuf NULL");
                ok = false;
                break;
            }
            ok = source.read(uint32_t(t.offset[n]), copy.get(), bytes) && out.write(copy.get(), bytes);
            running += uint32_t(bytes);
            continue;
        }
        // A failed read stops the loop before anything of this frame is written.
        ok = ReadAnimFrame(source, header, n, fileSize_, canvas.get(), t.canvasWidth) == AnimFrameRead::Loaded;
        size_t words = ok ? EncodeFrame(n, canvas.get(), encoded) : 0;
        if (!ok) break;
        if (words > 0) {
            ok = WriteWords(out, encoded.data(), words);
            running += uint32_t(2 * words);
            // Negating the width marks the frame as run-length in the new table.
            rewritten.width[n] = -width;
        } else {
            // When encoding does not pay, the raw rows are written from the canvas and the width
            // stays positive.
            for (int y = 0; ok && y < height; ++y)
                ok = WriteWords(out, canvas.get() + size_t(y) * size_t(t.canvasWidth), size_t(width));
            running += uint32_t(2 * width * height);
        }
    }
    // The source is closed before commit replaces the file at path_.
    sourceFile.reset();
    // The entry after the last frame holds its end. With 2048 frames there is no such entry, and
    // AnimFrameEnd falls back to the file size.
    if (t.frameCount < kAnimMaxFrames) rewritten.offset[t.frameCount] = int32_t(running);
    ByteWriter head;
    WriteNewHeader(head, header.block, rewritten);
    // The stream seeks back to 0 and overwrites the placeholder with the header.
    ok = ok && std::fseek(out.stream(), 0, SEEK_SET) == 0 && out.write(head.data().data(), head.size());
    if (!ok || !out.commit()) return false;

    // The object reads its frames through the new table from now on.
    FileSource rewrittenFile(path_);
    // Reloading makes header_ describe the rewritten file, and the call succeeds only when it
    // parses as the new layout.
    return rewrittenFile.isOpen() && LoadHeader(rewrittenFile, false) == kAnimNewHeaderBytes;
}
