// The pixel work of the once-a-frame presentation: the composition image laid over the scene and
// the screen effects (flash, fade, shake) played out frame by frame.
#pragma once
#include "media/blit_clip.h"

// Values of g_screenEffectMode.
enum ScreenEffect : int {
    kEffectNone = 0,
    kEffectFlash = 1,         // toward white
    kEffectFade = 2,          // toward black
    kEffectShake = 3,         // 3 and 4: the picture moves up and down
    kEffectShakeToo = 4,
    kEffectShakeRed = 5,      // 5 and 6: shake, and every fourth step without red
    kEffectShakeRedToo = 6,
};

// The running screen effect: its mode, the steps (presented frames) left and its length in frames.
// Setting a mode and a step count starts an effect; the presentation counts the steps down and
// sets the mode back to kEffectNone when they are used up.
extern int g_screenEffectMode;
extern int g_screenEffectSteps;
extern int g_screenEffectTotal;

// Applies one frame of the running effect to the scene plane cut to 640 x 480, with s the steps
// left and t the total:
//   flash: each channel c becomes c + (max - c) x (t - s) / t, max 32 (64 for the RGB565 green);
//   fade: each channel becomes c x s / t;
//   shake: k = s mod 4; odd s moves the picture down k rows, even s up k rows (the rows uncovered
//   keep their content); modes 5 and 6 then take the red out of every pixel when s mod 4 is 1.
// Then s decreases by one. With no steps left (s < 1), or a total below 1 for flash and fade, the
// mode becomes kEffectNone and nothing is drawn. Channels stay inside their widths.
void ApplyScreenEffect(const PixelPlane& scene);

// Lays g_screenImage over the scene plane (colour 0 leaves the scene pixel, g_shadowKey and
// g_pureGreen halve it, any other colour replaces it), clipped to 640 x 480, and then applies the
// running screen effect. The composition image itself is not changed.
void ComposeFrame(const PixelPlane& scene);
