// The battle's animations, drawn by code: the hero's poses and the bandit, as .A16 contents on a
// 640 x 480 canvas. Action 0 is what the battle preloads: the idle loop or the held pose, and
// for an attack every frame.
#pragma once
#include "tools/formats/anim_file_writer.h"

// Hero poses: 1 a bare-hand attack, 2 a sword attack, 3 rest (and using an item), 4 idle,
// 6 low on strength (kneeling), 7 down (lying); an empty content for any other.
AnimFileContent HeroPose(int pose);
// The bandit facing right: action 0 its idle loop, then a lunge with its sabre.
AnimFileContent Bandit();
// The glint of the bandit's sabre over the hero, the overlay the battle plays with his lunge
// (.ma): it waits three frames, flashes on the fourth (the blow lands four frames before the
// overlay's end) and fades.
AnimFileContent BanditSlash();

// Where the figures stand: the hero's idle frame is drawn at its slot (slot 0 at (32, 48)), its
// actions after it stepped to (0, 0); the bandit at ring place (0, 0), his feet on the battle
// field's edge (y 240), as the hero's are at his slot.
constexpr int kHeroFrameX = 353, kHeroFrameY = 104;
constexpr int kBanditFrameX = 165, kBanditFrameY = 118;
