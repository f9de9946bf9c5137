// The walking sound through the sound library under Wine: opened, started, paused and closed.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "base/byte_writer.h"
#include "media/sound_device.h"
#include "platform/sound/sound_library.h"
#include "tests/support/test_files.h"
#include "world/map_world.h"
#include "world/map_world_sound.h"

namespace {

// Silent MPEG-1 Layer III frames: 128 kbit/s, 44100 Hz, mono, no padding (417 bytes each), with
// empty side information, so every granule decodes to silence.
std::vector<uint8_t> SilentMp3(int frames) {
    ByteWriter w;
    for (int i = 0; i < frames; ++i) w.u8(0xFF).u8(0xFB).u8(0x90).u8(0xC4).zeros(417 - 4);
    return w.data();
}

}  // namespace

TEST(MapWorldSound, TheLibraryOutputPlaysPausesAndClosesTheWalkingSound) {
    ScopedWorkDir dir;
    WriteTestFile("soundmp3\\walk.mp3", SilentMp3(100));
    ASSERT_EQ(StartSoundLibrary(), 1);
    SoundDriver driver = OpenDigitalDriver();
    ASSERT_NE(driver, 0u) << "no digital driver under the harness's sound device";
    SoundLibraryWalkOutput output(driver);
    SetWalkSoundOutput(&output);

    auto world = std::make_unique<MapWorld>();
    world->OpenWalkSound();
    WalkStream stream = world->GetWalkStream();
    ASSERT_NE(stream, 0u);
    EXPECT_EQ(SoundStreamStatus(stream), SOUND_STREAM_STOPPED);  // opened, not started
    world->StartWalkSound();
    EXPECT_EQ(SoundStreamStatus(stream), SOUND_STREAM_PLAYING);
    world->PauseWalkSound();
    EXPECT_EQ(SoundStreamStatus(stream), SOUND_STREAM_STOPPED);
    world->StartWalkSound();  // a paused stream goes on
    EXPECT_EQ(SoundStreamStatus(stream), SOUND_STREAM_PLAYING);
    world->CloseWalkSound();
    EXPECT_EQ(world->GetWalkStream(), 0u);
    EXPECT_EQ(SoundStreamStatus(stream), SOUND_STREAM_DONE);  // no longer open

    SetWalkSoundOutput(nullptr);
    CloseSoundDriver(driver);
    ShutDownSoundLibrary();
}
