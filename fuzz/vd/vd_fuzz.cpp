// libFuzzer target for the .vd picture reader: the header check on the raw bytes, then the
// loader and frame reloads on the bytes as a file image in memory, and a save that must give back
// a single-frame file byte for byte.
#include <cstdint>
#include <cstring>
#include <vector>

#include "media/vd_format.h"
#include "media/video.h"
#include "media/video_display.h"

namespace {
const char kInput[] = "vd_fuzz_input.vd";

void Check(bool condition) {
    if (!condition) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EnsureDisplaySettings();
    ApplyDisplayLayout(1);
    VdLayout layout;
    bool valid = ParseVdLayout(data, size, size, layout);
    if (valid) {
        Check(layout.frameCount > 0 && layout.width > 0 && layout.height > 0);
        Check(layout.frameOffset(layout.frameCount) + layout.frameBytes == size);
    }

    VIDEO image;
    bool loaded = image.LoadFileImage(kInput, data, size);
    Check(loaded == valid);
    if (!loaded) {
        Check(image.GetBuffer() == nullptr);
        return 0;
    }
    Check(image.GetWidth() == layout.width && image.GetHeight() == layout.height);
    const uint8_t* frame = data + layout.pixelOffset;
    for (size_t i = 0; i < size_t(layout.width) * size_t(layout.height); ++i)
        Check(image.GetBuffer()[i] == uint16_t(frame[2 * i] | frame[2 * i + 1] << 8));

    // Single-frame files come back unchanged from the writer (the extension form only when its
    // unread words hold what the writer puts there).
    bool plainSingle = !layout.extended && layout.frameCount == 1;
    bool extendedSingle = layout.extended && layout.frameCount == 1 && size >= 12 && data[4] == 1 &&
                          !data[5] && !data[6] && !data[7] && !data[8] && !data[9] && !data[10] && !data[11];
    if (plainSingle || extendedSingle) {
        std::vector<uint8_t> back;
        Check(image.SaveFileImage(0, 0, layout.extended ? -1 : 0, back));
        Check(back.size() == size && std::memcmp(back.data(), data, size) == 0);
    }

    // Reloads of every kind of frame number, on an RGB555 display as well.
    ApplyDisplayLayout(size & 1);
    for (int n : {2, layout.frameCount, layout.frameCount + 1, 0, -1}) image.LoadFrameImage(n, data, size);
    return 0;
}
