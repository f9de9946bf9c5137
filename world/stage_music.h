// The stage's background music that scripts choose: its stream, the current and remembered
// music paths, and pausing, resuming and restarting it. Streams go through the sound output the
// start-up installs (world/map_world_sound.h); without one, or without a digital driver, there is
// no music and every operation here does nothing.
#pragma once
#include "platform/sound/sound_library.h"
#include "world/stage.h"

// The music now chosen and the one remembered by script op 56's "備份"; the two spare texts are
// kept in saved games beside them.
extern char g_currentMusicPath[kMusicTextSize];
extern char g_rememberedMusicPath[kMusicTextSize];
extern char g_spareMusicTexts[2][kMusicTextSize];

// The background music's stream, or 0.
extern SoundStream g_musicStream;
// The system window's music switch: 1 at start.
extern int g_musicOn;

// Pauses the music stream when there is one.
void PauseMusic();
// Starts the music stream when there is one and g_musicOn is set.
void ResumeMusic();
// Pauses and closes the music stream when there is one; then opens "%s%s" (g_mediaRoot,
// g_currentMusicPath) when there is a digital driver, at volume 100, and when g_musicOn is set
// loops it 5000 times and starts it.
void RestartMusic();
