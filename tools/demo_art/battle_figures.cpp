// The hero and the bandit.
#include "tools/demo_art/battle_figures.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "tools/demo_art/canvas.h"

namespace {
// The hero's canvas is 100 by 120, and the standing and kneeling poses are drawn about (60, 116),
// the point between his feet. That way their frames line up when played in turn.
constexpr int kHeroW = 100, kHeroH = 120, kFeetX = 60, kFeetY = 116;
constexpr int kBanditW = 110, kBanditH = 130;

// The colours are the 16-bit words that Rgb returns, the same type the canvas pixels are copied
// from.
const uint16_t kSkin = Rgb(240, 200, 160), kHair = Rgb(30, 20, 20), kRobe = Rgb(190, 35, 35),
               kRobeShade = Rgb(140, 25, 25), kGold = Rgb(220, 180, 60), kTrousers = Rgb(60, 40, 30),
               kShoe = Rgb(20, 15, 10), kSteel = Rgb(215, 220, 235);

// kArmPunch and kArmSword share the outstretched arm; the sword adds a grip and a blade.
enum Arm { kArmDown, kArmPunch, kArmSword, kArmRaised };

// One frame's pose; the defaults give the upright figure with his arm down.
struct HeroShape {
    int lean = 0;     // the upper body's shift, negative toward the foe
    int breathe = 0;  // how far the shoulders sink
    Arm arm = kArmDown;
    bool kneel = false;
    bool glow = false;  // rest: sparks about the figure
};

// A head facing left (dir -1) or right (1), hair at its back.
void Head(Canvas& c, int cx, int cy, int dir) {
    // The face is drawn first, then hair over it. A point of the 11-pixel disc (121 = 11 * 11)
    // becomes hair when it lies above y -4, or more than 4 pixels on the side opposite dir. With
    // dir -1 that is x > 4, the right side.
    c.disc(cx, cy, 11, kSkin);
    for (int y = -11; y <= 11; ++y)
        for (int x = -11; x <= 11; ++x)
            if (x * x + y * y <= 121 && (y < -4 || x * dir < -4)) c.put(cx + x, cy + y, kHair);
    c.disc(cx - 4 * dir, cy - 12, 4, kHair);  // the knot
    // The eye, 5 pixels from the centre toward dir.
    c.rect(cx + 5 * dir - 1, cy - 1, cx + 5 * dir + 1, cy + 1, Rgb(10, 10, 10));
}

void Robe(Canvas& c, int cx, int top, int bottom) {
    for (int y = top; y < bottom; ++y) {
        // The robe widens from 12 at the top toward 18 at the bottom; with 30 rows, the last row
        // gets 12 + 6 * 29 / 30 = 17. If bottom equals top the loop never runs, so the division is
        // never by zero.
        const int half = 12 + 6 * (y - top) / (bottom - top);
        c.rect(cx - half, y, cx + half, y + 1, kRobe);
        // A 4-pixel shade runs down the right edge, the side away from the foe.
        c.rect(cx + half - 4, y, cx + half, y + 1, kRobeShade);
    }
    c.rect(cx - 18, bottom - 3, cx + 18, bottom, kGold);
    c.rect(cx - 14, top + 22, cx + 14, top + 25, kGold);  // the belt
}

// Arm from the shoulder (sx, sy) toward the left.
void HeroArm(Canvas& c, int sx, int sy, Arm arm) {
    switch (arm) {
    case kArmDown:
        c.rect(sx - 3, sy, sx + 4, sy + 24, kRobeShade);
        c.disc(sx, sy + 26, 3, kSkin);
        break;
    case kArmPunch:
    case kArmSword:
        // Punch and sword share the arm held out 30 pixels toward the foe, with the fist at its
        // end.
        c.rect(sx - 30, sy, sx + 2, sy + 7, kRobeShade);
        c.disc(sx - 32, sy + 3, 4, kSkin);
        if (arm == kArmSword) {
            c.rect(sx - 36, sy + 1, sx - 28, sy + 6, kGold);   // the guard's grip
            // From the grip the blade runs on to 80 pixels from the shoulder.
            c.rect(sx - 80, sy + 2, sx - 36, sy + 5, kSteel);  // the blade
        }
        break;
    case kArmRaised:
        c.rect(sx - 4, sy - 14, sx + 3, sy + 4, kRobeShade);
        c.disc(sx, sy - 16, 3, kSkin);
        c.disc(sx - 1, sy - 21, 3, Rgb(200, 50, 40));  // the gourd of medicine
        break;
    }
}

Canvas Hero(const HeroShape& s) {
    Canvas c(kHeroW, kHeroH);
    const int x = kFeetX, feet = kFeetY;
    // Kneeling lowers the body: its top is 58 pixels above the feet, against 80 when standing, and
    // the robe ends 8 pixels above the feet.
    if (s.kneel) {
        c.rect(x - 22, feet - 18, x - 4, feet - 11, kTrousers);  // the front thigh, its shin down
        c.rect(x - 22, feet - 18, x - 15, feet, kTrousers);
        c.rect(x - 26, feet - 4, x - 15, feet, kShoe);
        c.rect(x + 2, feet - 9, x + 22, feet, kTrousers);  // the back knee on the ground
        c.rect(x + 18, feet - 5, x + 26, feet, kShoe);
        const int top = feet - 58 + s.breathe;
        Robe(c, x + s.lean, top, feet - 8);
        Head(c, x - 3 + s.lean, top - 13, -1);
        HeroArm(c, x - 10 + s.lean, top + 6, s.arm);
    } else {
        c.rect(x - 10, feet - 30, x - 3, feet, kTrousers);
        c.rect(x + 3, feet - 30, x + 10, feet, kTrousers);
        c.rect(x - 14, feet - 4, x - 2, feet, kShoe);
        c.rect(x + 1, feet - 4, x + 12, feet, kShoe);
        const int top = feet - 80 + s.breathe;
        // Standing, the robe shifts by half the lean and the head by all of it, so a lean tilts
        // the upper body toward the foe.
        Robe(c, x + s.lean / 2, top, feet - 24);
        Head(c, x - 2 + s.lean, top - 13, -1);
        HeroArm(c, x - 10 + s.lean, top + 6, s.arm);
    }
    if (s.glow)
        for (int k = 0; k < 6; ++k) c.disc(10 + 15 * k, 20 + (k * 37) % 50, 2, Rgb(255, 240, 150));
    return c;
}

// The hero lying on his back, his head toward the foe.
Canvas HeroDown() {
    // The canvas size matches the upright poses, so this frame sits at the same frame position.
    Canvas c(kHeroW, kHeroH);
    const int ground = kFeetY;
    c.rect(28, ground - 18, 68, ground - 2, kRobe);
    c.rect(28, ground - 6, 68, ground - 2, kRobeShade);
    c.rect(44, ground - 18, 47, ground - 2, kGold);
    c.rect(68, ground - 14, 94, ground - 4, kTrousers);
    c.rect(92, ground - 18, 97, ground - 4, kShoe);
    // The head lies at the left, the side the hero faces.
    c.disc(16, ground - 11, 10, kSkin);
    c.rect(6, ground - 4, 26, ground, kHair);
    c.rect(40, ground - 22, 60, ground - 17, kRobeShade);  // an arm across
    return c;
}

// Copies the canvas pixels into a frame placed at (x, y) on the animation canvas.
AnimFileFrame Frame(const Canvas& c, int x, int y) {
    AnimFileFrame f;
    f.x = x;
    f.y = y;
    f.width = c.w;
    f.height = c.h;
    f.words = c.px;
    return f;
}

// Every content uses the 640 by 480 canvas. The boundaries list the index where each action's
// frames begin, then the frame count, so {0, n} is one action of n frames.
AnimFileContent Content(std::vector<AnimFileFrame> frames, std::vector<int32_t> boundaries) {
    AnimFileContent a;
    a.canvasWidth = 640;
    a.canvasHeight = 480;
    a.frames = std::move(frames);
    a.boundaries = std::move(boundaries);
    return a;
}

// Seven frames: the hero runs left toward the foe, shows the blow for two frames at reach, steps
// back and ends at home. reach is how far the frame has moved at the blow.
AnimFileContent HeroAttack(Arm hit, int reach) {
    struct Step {
        int dx, lean;
        bool hits;
    } const steps[] = {{0, 0, false},       {-45, -4, false},   {-95, -6, false}, {-reach, -8, true},
                       {-reach, -8, true},  {-70, -2, false},   {0, 0, false}};
    std::vector<AnimFileFrame> frames;
    for (const Step& s : steps) {
        HeroShape shape;
        shape.lean = s.lean;
        shape.arm = s.hits ? hit : kArmDown;
        frames.push_back(Frame(Hero(shape), kHeroFrameX + s.dx, kHeroFrameY));
    }
    const int32_t n = int32_t(frames.size());
    // All the frames form one action, matching the rule that the battle preloads action 0, with
    // every frame, for an attack.
    return Content(std::move(frames), {0, n});
}
}  // namespace

AnimFileContent HeroPose(int pose) {
    std::vector<AnimFileFrame> frames;
    HeroShape s;
    switch (pose) {
    // The blade reaches further than the fist, so the sword attack travels 90 pixels against the
    // punch's 131.
    case 1: return HeroAttack(kArmPunch, 131);
    case 2: return HeroAttack(kArmSword, 90);
    case 3:
        s.arm = kArmRaised;
        frames.push_back(Frame(Hero(s), kHeroFrameX, kHeroFrameY));
        // glow stays on into the third frame, where the arm is lowered again.
        s.glow = true;
        frames.push_back(Frame(Hero(s), kHeroFrameX, kHeroFrameY));
        s.arm = kArmDown;
        frames.push_back(Frame(Hero(s), kHeroFrameX, kHeroFrameY));
        break;
    case 4:
        // Breaths of 0, 1, 2, 1 make the loop rise and fall without repeating a frame at the seam.
        for (int b : {0, 1, 2, 1}) {
            s.breathe = b;
            frames.push_back(Frame(Hero(s), kHeroFrameX, kHeroFrameY));
        }
        break;
    case 6:
        s.kneel = true;
        s.lean = -4;
        // Kneeling and leaning 4 pixels toward the foe, over two breaths.
        for (int b : {0, 2}) {
            s.breathe = b;
            frames.push_back(Frame(Hero(s), kHeroFrameX, kHeroFrameY));
        }
        break;
    case 7: frames.push_back(Frame(HeroDown(), kHeroFrameX, kHeroFrameY)); break;
    // Pose 5 and any unlisted pose give an empty content.
    default: return AnimFileContent{};
    }
    const int32_t n = int32_t(frames.size());
    return Content(std::move(frames), {0, n});
}

namespace {
// A burly man in grey-brown, a red headband and a beard, his sabre held before him.
Canvas BanditFigure(int breathe, int lean, bool strike) {
    const uint16_t cloth = Rgb(110, 95, 75), clothShade = Rgb(80, 68, 52), band = Rgb(170, 30, 30),
                   beard = Rgb(40, 30, 25), belt = Rgb(50, 35, 20);
    Canvas c(kBanditW, kBanditH);
    // The bandit's canvas is 110 by 130, and his feet stand at y 126 about x 45.
    const int x = 45, feet = 126;
    c.rect(x - 14, feet - 34, x - 4, feet, clothShade);  // legs apart
    c.rect(x + 6, feet - 34, x + 16, feet, clothShade);
    c.rect(x - 18, feet - 5, x - 3, feet, kShoe);
    c.rect(x + 6, feet - 5, x + 21, feet, kShoe);
    const int top = feet - 86 + breathe, cx = x + lean;
    for (int y = top; y < feet - 30; ++y) {
        // The torso narrows downward: its half-width is 20 at the top and drops one pixel every 12
        // rows. The shade runs down its left, his back side.
        const int half = 20 - (y - top) / 12;
        c.rect(cx - half, y, cx + half, y + 1, cloth);
        c.rect(cx - half, y, cx - half + 5, y + 1, clothShade);
    }
    c.rect(cx - 18, feet - 52, cx + 18, feet - 47, belt);
    // The head sits 3 pixels toward the right, the way he faces.
    const int hx = cx + 3, hy = top - 12;  // the head, facing right
    c.disc(hx, hy, 12, Rgb(220, 170, 130));
    c.rect(hx - 12, hy - 8, hx + 13, hy - 4, band);
    c.rect(hx - 16, hy - 6, hx - 11, hy + 2, band);  // its knot behind
    c.rect(hx - 12, hy - 12, hx + 10, hy - 8, beard);
    // The beard under the chin: the predicate keeps the part of the unit disc where v is above
    // -0.3.
    c.shape(hx + 4, hy + 8, 7, beard, [](double u, double v) { return v > -0.3 && u * u + v * v < 1; });
    c.rect(hx + 5, hy - 2, hx + 8, hy + 1, Rgb(10, 10, 10));
    // The sword arm and the sabre: held up before him, or thrust out.
    const int sx = cx + 12, sy = top + 8;
    if (strike) {
        c.rect(sx, sy, sx + 30, sy + 8, clothShade);
        c.disc(sx + 32, sy + 4, 5, Rgb(220, 170, 130));
        c.rect(sx + 36, sy + 2, sx + 40, sy + 7, Rgb(120, 70, 30));
        // The thrust sabre is a thin wedge out to the right. Its upper bound shrinks from 0.35 at
        // u = -1 to 0.05 at u = 1.
        c.shape(sx + 60, sy + 4, 20, kSteel, [](double u, double v) { return v > -0.2 && v < 0.05 + 0.15 * (1 - u) && u > -1; });
    } else {
        c.rect(sx, sy, sx + 8, sy + 24, clothShade);
        c.disc(sx + 5, sy + 26, 5, Rgb(220, 170, 130));
        c.shape(sx + 14, sy + 14, 22, kSteel, [](double u, double v) {
            const double a = (u + v), b = (u - v);  // the blade up and forward
            return a > -0.1 && a < 0.12 && b > -0.2 && b < 1.4;
        });
        c.rect(sx + 2, sy + 22, sx + 10, sy + 26, Rgb(120, 70, 30));
    }
    return c;
}
}  // namespace

AnimFileContent Bandit() {
    std::vector<AnimFileFrame> frames;
    // Action 0 is three idle frames, breathing 0, 1 and 2.
    for (int b : {0, 1, 2}) frames.push_back(Frame(BanditFigure(b, 0, false), kBanditFrameX, kBanditFrameY));
    const int32_t idle = int32_t(frames.size());
    struct Step {
        int dx, lean;
        bool strike;
    } const steps[] = {{30, 3, false}, {80, 6, true}, {105, 8, true}, {40, 2, false}};
    for (const Step& s : steps) frames.push_back(Frame(BanditFigure(0, s.lean, s.strike), kBanditFrameX + s.dx, kBanditFrameY));
    const int32_t n = int32_t(frames.size());
    // The boundaries come to {0, 3, 7}: action 0 is the idle loop and action 1 the lunge.
    return Content(std::move(frames), {0, idle, n});
}

AnimFileContent BanditSlash() {
    std::vector<AnimFileFrame> frames;
    // A 1 by 1 canvas for frames that show nothing and only keep time.
    const Canvas none(1, 1);  // 0: nothing drawn
    for (int k = 0; k < 3; ++k) frames.push_back(Frame(none, kHeroFrameX, kHeroFrameY));
    // An arc across the hero's body, bright, then dimmer and thinner.
    for (const int bright : {255, 200, 140}) {
        Canvas c(90, 90);
        // The band thins as it dims: 255 / 40 = 6, 200 / 40 = 5 and 140 / 40 = 3 pixels.
        const int width = bright / 40;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const int dx = x - 90, dy = y, d2 = dx * dx + dy * dy;  // about the top right corner
                // Points whose distance from (90, 0) lies between 80 - width and 80 form the arc;
                // blue at four fifths of the other channels gives a warm white.
                if (d2 > (80 - width) * (80 - width) && d2 < 80 * 80) c.put(x, y, Rgb(bright, bright, bright * 4 / 5));
            }
        frames.push_back(Frame(c, kHeroFrameX, kHeroFrameY + 10));
    }
    // Seven frames in all. The flash is frame 3 of 0 to 6, four frames before the end, as the
    // battle expects.
    frames.push_back(Frame(none, kHeroFrameX, kHeroFrameY));
    const int32_t n = int32_t(frames.size());
    return Content(std::move(frames), {0, n});
}
