// Locking a world surface as a 640 x 480 scene.
#include "world/scene_lock.h"

#include <cstring>

#include "media/video.h"

namespace {
// One frame is staged at a time: the world paints one surface at a time.
uint16_t g_stagedScene[kSceneWidth * kSceneHeight];
constexpr size_t kSceneRowBytes = kSceneWidth * sizeof(uint16_t);
}  // namespace

SceneLock::SceneLock(WorldSurface& surface) : surface_(surface) {
    plane_ = surface.Lock();
    if (plane_.empty()) return;
    locked_ = true;
    if (plane_.width < kSceneWidth || plane_.height < kSceneHeight || plane_.stride < kSceneWidth) return;
    if (plane_.stride == kSceneWidth) {
        scene_ = plane_.pixels;
        return;
    }
    staged_ = true;
    scene_ = g_stagedScene;
    for (int y = 0; y < kSceneHeight; ++y) std::memcpy(scene_ + y * kSceneWidth, plane_.at(0, y), kSceneRowBytes);
}

void SceneLock::Release() {
    if (!locked_) return;
    if (staged_)
        for (int y = 0; y < kSceneHeight; ++y) std::memcpy(plane_.at(0, y), scene_ + y * kSceneWidth, kSceneRowBytes);
    surface_.Unlock();
    locked_ = staged_ = false;
    scene_ = nullptr;
}
