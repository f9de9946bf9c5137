// Fuzzes the .A16 and .ma readers: the input is written as an animation file, opened both ways,
// stepped through, preloaded by every action, drawn in every style and recompressed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "media/anim.h"

namespace {
bool WriteFile(const char* path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

void Exercise(SpriteAnim& anim, std::vector<uint16_t>& scene) {
    AnimFrameTable table;
    anim.GetFrameTable(&table);
    int steps = table.frameCount + 2 < 40 ? table.frameCount + 2 : 40;
    for (int i = 0; i < steps; ++i) {
        anim.StepNow(i & 1, nullptr);
        anim.DrawToBuffer(600, 460, scene.data(), i & 1);
        anim.DrawStyled(scene.data(), i & 3, -5, 470);
    }
    anim.StepBack(0, nullptr);
    anim.DrawMaskBlend(scene.data(), scene.data());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Canvases of more than a million pixels are valid but only slow the search down.
    static auto header = std::make_unique<AnimHeader>();
    if (ParseAnimHeader(data, size, *header) && CheckAnimFrames(*header, size) &&
        int64_t(header->table.canvasWidth) * header->table.canvasHeight > (1 << 20))
        return 0;
    static std::vector<uint16_t> scene(640 * 480);
    for (const char* path : {"fuzz.A16", "fuzz.ma"}) {
        if (!WriteFile(path, data, size)) return 0;
        for (int preload : {0, 1}) {
            SpriteAnim anim;
            if (!anim.Open(path, preload, 0)) continue;
            Exercise(anim, scene);
            for (int action = -1; action <= kAnimBoundaries; ++action) {
                anim.PreloadAction(action);
                anim.Step(0, nullptr);
                anim.DrawToBuffer(0, 0, scene.data(), 0);
            }
            anim.PlayRange(-3, 5000);
            Exercise(anim, scene);
        }
    }
    SpriteAnim anim;
    if (anim.Open("fuzz.ma", 0, 0) && anim.Recompress()) Exercise(anim, scene);
    return 0;
}
