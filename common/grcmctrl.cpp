// GrButton's frame layout (how a picture strip is cut into frames by style) and the region test
// of the hot-spot groups.
#include "common/grcmctrl.h"

GrButtonLayout MakeGrButtonLayout(int style, int imageWidth, int imageHeight) {
    GrButtonLayout layout{};
    layout.hover = (style & 1) != 0;
    layout.blitMode = (style & 2) ? 3 : 1;
    layout.frameWidth = imageWidth / (layout.hover ? 3 : 2);
    layout.frameHeight = imageHeight;
    return layout;
}

GrFrameRect GrButtonFrameRect(const GrButtonLayout& layout, int visualFrame) {
    return {layout.frameWidth * visualFrame, 0, layout.frameWidth * (visualFrame + 1), layout.frameHeight};
}

int FindGrRegion(const GrRect* regions, int count, int x, int y) {
    for (int i = 0; i < count; ++i) {
        const GrRect& r = regions[i];
        if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) return i;
    }
    return -1;
}
