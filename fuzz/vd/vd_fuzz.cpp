// libFuzzer target for the .vd picture reader: the header check on the raw bytes, then the
// loaders and frame reloads on the bytes written to a file, and a save that must give back a
// single-frame file byte for byte.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/file_io.h"
#include "media/vd_format.h"
#include "media/video.h"
#include "media/video_display.h"

namespace {
const char kInput[] = "vd_fuzz_input.vd";
const char kOutput[] = "vd_fuzz_output.vd";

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

    if (!WriteWholeFile(kInput, data, size)) return 0;
    VIDEO image;
    bool loaded = image.LoadFile(kInput);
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
        Check(image.SaveFile(kOutput, 0, 0, layout.extended ? -1 : 0));
        std::vector<uint8_t> back;
        Check(ReadWholeFile(kOutput, back));
        Check(back.size() == size && std::memcmp(back.data(), data, size) == 0);
    }

    // Reloads of every kind of frame number, on an RGB555 display as well.
    ApplyDisplayLayout(size & 1);
    for (int n : {2, layout.frameCount, layout.frameCount + 1, 0, -1}) image.Load(n);
    VIDEO sheet;
    Check(sheet.LoadSheet(kInput));
    return 0;
}
