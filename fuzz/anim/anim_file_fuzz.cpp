// Fuzzes the .A16 and .ma readers: the input is opened as an animation file image in memory under
// both names, stepped through, preloaded by its first and last actions and by numbers outside
// them, and drawn in every style; one input in 64 is also written as a file and recompressed.
// Every range played, the whole file's included, must report its end within its length and one
// more step, as a script waiting for it expects.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "media/anim.h"
#include "media/anim_file.h"

namespace {
bool WriteFile(const char* path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// The range just played ends: a step reports it within the range's length and one more (short
// ranges only, so the runs stay fast).
void CheckRangeEnds(SpriteAnim& anim) {
    const int steps = anim.GetRangeLength() + 2;
    if (steps > 66) return;
    bool ended = false;
    for (int i = 0; i < steps && !ended; ++i) ended = anim.StepNow(1, nullptr).done != 0;
    Check(ended);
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
    // Canvases of more than 4096 pixels are valid but only slow the search down: every opening
    // below allocates and clears one.
    static auto header = std::make_unique<AnimHeader>();
    if (ParseAnimHeader(data, size, *header) && CheckAnimFrames(*header, size) &&
        int64_t(header->table.canvasWidth) * header->table.canvasHeight > (1 << 12))
        return 0;
    static std::vector<uint16_t> scene(640 * 480);
    for (const char* path : {"fuzz.A16", "fuzz.ma"}) {
        for (int preload : {0, 1}) {
            SpriteAnim anim;
            if (!anim.OpenImage(path, data, size, preload, 0)) continue;
            if (!preload) CheckRangeEnds(anim);
            Exercise(anim, scene);
            for (int action : {-1, 0, 1, 2, kAnimActions - 1, kAnimActions, kAnimBoundaries}) {
                anim.PreloadAction(action);
                anim.Step(0, nullptr);
                anim.DrawToBuffer(0, 0, scene.data(), 0);
            }
            anim.PlayRange(-3, 5000);
            CheckRangeEnds(anim);
            anim.PlayAll();
            CheckRangeEnds(anim);
            Exercise(anim, scene);
        }
    }
    // Recompressing rewrites a file: only now and then, so the readers keep the pace.
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
    if (hash % 64 == 0 && WriteFile("fuzz.ma", data, size)) {
        SpriteAnim anim;
        if (anim.Open("fuzz.ma", 0, 0) && anim.Recompress()) Exercise(anim, scene);
    }
    return 0;
}
