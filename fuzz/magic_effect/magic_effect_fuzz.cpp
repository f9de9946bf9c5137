// Fuzzes the spell-effect reader: the input is cut into three file images (a four-byte length
// before each of the first two), opened as the three layers, stepped both ways through the whole
// file and every seventh action, and drawn.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gameplay/magic_effect.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint8_t* parts[kEffectLayers] = {};
    size_t sizes[kEffectLayers] = {};
    size_t at = 0;
    for (int i = 0; i < kEffectLayers; ++i) {
        size_t n = size - at;
        if (i < kEffectLayers - 1) {
            if (size - at < 4) return 0;
            n = size_t(data[at]) | size_t(data[at + 1]) << 8 | size_t(data[at + 2]) << 16 | size_t(data[at + 3]) << 24;
            at += 4;
            if (n > size - at) n = size - at;
        }
        parts[i] = data + at;
        sizes[i] = n;
        at += n;
    }
    static std::vector<uint16_t> scene(640 * 480);
    const char names[kEffectLayers][kEffectNameBytes] = {"a.mag", "b.mag", "c.mag"};
    MagicEffect effect;
    if (!effect.OpenImages(names, parts, sizes)) return 0;
    for (int k = -1; k < 50; k += 7) {
        if (k >= 0) effect.SelectAction(k);
        for (int i = 0; i < 6; ++i) effect.StepForward();
        for (int i = 0; i < 3; ++i) effect.StepBack();
        if (k < 0) effect.Draw(scene.data());
    }
    effect.UseFirstAction();
    effect.StepForward();
    effect.Draw(scene.data());
    return 0;
}
