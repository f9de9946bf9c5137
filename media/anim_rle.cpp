// Run-length decoding and encoding of animation frames.
#include "media/anim_rle.h"

bool DecodeAnimRle(const uint16_t* words, size_t count, uint16_t* destination, int stride, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    size_t pos = 0;
    int rows = 0;      // rows begun
    int column = 0;
    uint16_t* row = nullptr;
    while (pos < count) {
        int16_t item = int16_t(words[pos++]);
        // A 0 word begins a row; once height rows have begun, the next 0 ends the frame.
        if (item == 0) {
            if (rows == height) return true;  // the final 0
            row = destination + ptrdiff_t(stride) * rows;
            ++rows;
            column = 0;
        } else if (item > 0) {
            // A literal needs a row begun, room for it in the row, and that many words left.
            if (!row || item > width - column || size_t(item) > count - pos) return false;
            for (int i = 0; i < item; ++i) row[column++] = words[pos++];
        } else {
            int n = -int(item);
            if (!row || n > width - column || pos == count) return false;
            uint16_t pixel = words[pos++];
            for (int i = 0; i < n; ++i) row[column++] = pixel;
        }
    }
    // When the words run out, the result depends only on whether every row was begun, so a missing
    // final 0 still counts as ending properly.
    return rows == height;
}

size_t EncodeAnimRle(const uint16_t* source, int stride, int width, int height, std::vector<uint16_t>& output) {
    output.clear();
    if (width <= 0 || height <= 0) return 0;
    // The limit is the raw frame's size in words, which output never reaches.
    const size_t limit = size_t(width) * size_t(height);
    bool full = false;
    // put stops adding at the limit and sets full, which ends every loop.
    auto put = [&](uint16_t word) {
        if (output.size() >= limit) full = true;
        else output.push_back(word);
    };
    for (int y = 0; y < height && !full; ++y) {
        const uint16_t* row = source + ptrdiff_t(stride) * y;
        put(0);
        int x = 0;
        while (x < width && !full) {
            size_t countAt = output.size();
            put(0);  // the item's count, set below
            uint16_t p = row[x++];
            put(p);
            int n = 1;
            if (x < width && row[x] == p) {
                while (x < width && row[x] == p) {
                    ++n;
                    ++x;
                }
                if (!full) output[countAt] = uint16_t(-n);
            } else {
                uint16_t previous = p;
                // A literal goes on while each pixel differs from the one before it. Row A B C C
                // becomes 3 A B C then 1 C: the first C of the pair stays in the literal.
                while (x < width && row[x] != previous && !full) {
                    previous = row[x++];
                    put(previous);
                    ++n;
                }
                if (!full) output[countAt] = uint16_t(n);
            }
        }
    }
    put(0);
    // A 10 by 10 frame is rejected at 70 words or more.
    if (full || float(output.size()) / float(limit) >= 0.7f) {
        output.clear();
        return 0;
    }
    return output.size();
}
