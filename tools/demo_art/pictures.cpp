// The demo's pictures.
#include "tools/demo_art/pictures.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "gameplay/inventory.h"
#include "gameplay/thing_screen.h"
#include "tools/demo_art/labels.h"

namespace {
// The light colour of every label and of the button marks.
const uint16_t kInk = Rgb(250, 230, 160);

// Fills the rectangle, then draws a dark top and left edge and a light bottom and right edge over
// it, so it looks pressed into the panel.
void Sink(Canvas& c, int x, int y, int w, int h) {
    c.rect(x, y, x + w, y + h, Rgb(40, 26, 16));
    c.rect(x, y, x + w, y + 1, Rgb(20, 12, 8));
    c.rect(x, y, x + 1, y + h, Rgb(20, 12, 8));
    c.rect(x, y + h - 1, x + w, y + h, Rgb(150, 110, 60));
    c.rect(x + w - 1, y, x + w, y + h, Rgb(150, 110, 60));
}

// A name drawn at 15 pixels a glyph, centred on (x, y).
struct NameAt {
    const char* utf8;
    int x, y;
};
// Stops at the first label that fails, as when the font is not open; callers then return an empty
// canvas.
template <size_t N>
bool DrawNames(Canvas& c, const NameAt (&names)[N]) {
    for (const NameAt& n : names)
        if (!DrawLabel(c, n.utf8, n.x, n.y, 15, kInk)) return false;
    return true;
}

bool InBox(double u, double v, double x0, double y0, double x1, double y1) { return u >= x0 && u < x1 && v >= y0 && v < y1; }
double Sq(double x) { return x * x; }

// Each mark in the unit square, u to the right, v down.
bool InMark(int mark, double u, double v) {
    const double au = std::fabs(u), av = std::fabs(v);
    switch (mark) {
    // A triangle with its point at v = -0.6, widening downward: at v = 0.5 its half width is 1.1 *
    // 0.7 = 0.77. The other three arrows are the same triangle turned.
    case kMarkUp: return v >= -0.6 && v <= 0.5 && au <= (v + 0.6) * 0.7;
    case kMarkDown: return v <= 0.6 && v >= -0.5 && au <= (0.6 - v) * 0.7;
    case kMarkLeft: return u >= -0.6 && u <= 0.5 && av <= (u + 0.6) * 0.7;
    case kMarkRight: return u <= 0.6 && u >= -0.5 && av <= (0.6 - u) * 0.7;
    case kMarkSword: {  // a blade from the lower left to the upper right
        // a runs along the diagonal toward the upper right and b across it: the blade is |b| < 0.1
        // from a = -0.4 to 1.1, the guard a short bar at a = -0.4, and the grip lies beyond it.
        const double a = (u - v) / std::sqrt(2.0), b = (u + v) / std::sqrt(2.0);
        return (std::fabs(b) < 0.1 && a > -0.4 && a < 1.1) || (std::fabs(a + 0.4) < 0.09 && std::fabs(b) < 0.35) ||
               (std::fabs(b) < 0.08 && a <= -0.4 && a > -0.85);
    }
    case kMarkGourd: return Sq(u) + Sq(v - 0.3) < 0.3 || Sq(u) + Sq(v + 0.3) < 0.1 || (au < 0.1 && v < -0.5 && v > -0.85);
    case kMarkStar:
        return (au < 0.12 && av < 0.9) || (av < 0.12 && au < 0.9) || (std::fabs(u - v) < 0.15 && au < 0.55) ||
               (std::fabs(u + v) < 0.15 && au < 0.55);
    case kMarkMoon: return Sq(u) + Sq(v) < 0.6 && Sq(u - 0.35) + Sq(v + 0.2) > 0.4;
    case kMarkNote:
        return Sq(u + 0.15) + Sq(v - 0.5) < 0.09 || (std::fabs(u - 0.1) < 0.08 && v > -0.8 && v < 0.5) ||
               InBox(u, v, 0.1, -0.8, 0.6, -0.55);
    case kMarkBell:  // a speaker and its sound
        return InBox(u, v, -0.7, -0.25, -0.3, 0.25) || (u >= -0.3 && u < 0.2 && av < 0.25 + (u + 0.3) * 1.1) ||
               InBox(u, v, 0.35, -0.5, 0.5, 0.5);
    case kMarkCross: return (std::fabs(u - v) < 0.22 || std::fabs(u + v) < 0.22) && au < 0.75 && av < 0.75;
    case kMarkCoin: return Sq(u) + Sq(v) < 0.7 && !(au < 0.2 && av < 0.2);
    case kMarkCoins: return Sq(u + 0.3) + Sq(v + 0.25) < 0.3 || Sq(u - 0.3) + Sq(v - 0.25) < 0.3;
    case kMarkPlus: return (au < 0.18 || av < 0.18) && au < 0.75 && av < 0.75;
    case kMarkLampOn: return Sq(u) + Sq(v) < 0.6;
    case kMarkLampOff: return Sq(u) + Sq(v) < 0.6 && Sq(u) + Sq(v) > 0.3;
    case kMarkSave:
    case kMarkLoad: {
        const bool box = InBox(u, v, -0.8, 0.1, 0.8, 0.8) && !InBox(u, v, -0.6, 0.1, 0.6, 0.6);
        const bool stem = au < 0.12 && v > -0.8 && v < 0.2;
        const bool head = mark == kMarkSave ? (v >= -0.1 && v < 0.35 && au < (0.35 - v) * 1.2)
                                            : (v > -0.85 && v <= -0.4 && au < (v + 0.85) * 1.2);
        return box || stem || head;
    }
    case kMarkBlade:  // a sword standing, its point up
        return (au < 0.12 && v > -0.95 && v < 0.45) || (std::fabs(v - 0.5) < 0.07 && au < 0.45) ||
               (au < 0.09 && v > 0.55 && v < 0.95);
    case kMarkPill: return Sq(u * 0.8) + Sq(v * 1.4) < 0.45;
    case kMarkSun: {
        const double r2 = Sq(u) + Sq(v);
        const double angle = std::atan2(v, u);
        // A disc of radius 0.5, plus rays out to sqrt(0.8) where |sin 4θ| > 0.9: eight narrow
        // wedges centred at 22.5° plus multiples of 45°.
        return r2 < 0.25 || (r2 < 0.8 && std::fabs(std::sin(4 * angle)) > 0.9);
    }
    // kMarkNone, kMarkRoad, kMarkScroll and kMarkGate land here; the title draws its own road,
    // scroll and gate.
    default: return false;
    }
}
}  // namespace

Canvas Panel(int w, int h, int shade) {
    Canvas c(w, h);
    // A row-by-row gradient: with h 100 and shade 0, row 50 is Rgb(90, 60, 28). Rgb clamps any
    // channel that a large shade pushes past 255.
    for (int y = 0; y < h; ++y) c.rect(0, y, w, y + 1, Rgb(70 + 40 * y / h + shade, 48 + 25 * y / h + shade, 28 + shade / 2));
    // The frame is 4 pixels thick only when both sides exceed 40, and 1 pixel otherwise.
    const int t = w > 40 && h > 40 ? 4 : 1;
    const uint16_t gold = Rgb(220 + shade / 2, 180, 60);
    c.rect(0, 0, w, t, gold);
    c.rect(0, h - t, w, h, gold);
    c.rect(0, 0, t, h, gold);
    c.rect(w - t, 0, w, h, gold);
    return c;
}

Canvas KeyedPanel(int w, int h) {
    Canvas c = Panel(w, h);
    c.put(0, 0, kKey);
    return c;
}

Canvas Backdrop(int w, int h) {
    Canvas c(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // For each column the hill line lies 55% down with two sine waves on it; later tests
            // override earlier ones, so the lake below 78% covers hills and sky.
            const double hill = h * 0.55 + 40 * std::sin(x / 70.0) + 20 * std::sin(x / 23.0 + 1);
            uint16_t p = Rgb(90 + y / 4, 140 + y / 6, 230 - y / 5);                      // sky
            if (y > hill) p = Rgb(40 + (x + y) % 20, 120 - (y - int(hill)) / 4, 50);      // hills
            if (y > h * 0.78) p = Rgb(40, 90 + (x / 3 + y) % 30, 170 + (y % 7) * 4);     // lake
            c.put(x, y, p);
        }
    c.disc(w * 4 / 5, h / 6, h / 14, Rgb(255, 240, 180));  // sun
    return c;
}

Canvas Battle(int w, int h) {
    Canvas c = Backdrop(w, h);
    for (int y = h / 2; y < h; ++y) c.rect(0, y, w, y + 1, Rgb(110 - (y - h / 2) / 6, 90, 50));  // field
    return c;
}

Canvas Face(int w, int h, int mouth) {
    Canvas c = Panel(w, h, 20);
    // r is 3/8 of the shorter side; the face disc sits r/4 below the middle, and the hair band
    // covers its top.
    const int r = std::min(w, h) * 3 / 8;
    c.disc(w / 2, h / 2 + r / 4, r, Rgb(240, 200, 160));               // face
    c.rect(w / 2 - r, h / 2 - r + r / 4, w / 2 + r, h / 2 - r / 3, Rgb(30, 20, 20));  // hair
    c.put(w / 2 - r / 3, h / 2 + r / 6, Rgb(20, 20, 20));
    c.put(w / 2 + r / 3, h / 2 + r / 6, Rgb(20, 20, 20));
    // open grows with mouth: for r = 30 it is 0, 3 and 7 rows. The dark inside is drawn only when
    // open is above 1, so small faces may show none.
    const int lips = h / 2 + r * 2 / 3, open = mouth * r / 8;  // closed, half open, open
    c.rect(w / 2 - r / 3, lips - open / 2, w / 2 + r / 3, lips + 2 + open / 2, Rgb(160, 60, 60));
    if (open > 1) c.rect(w / 2 - r / 4, lips + 1 - open / 2, w / 2 + r / 4, lips + 1 + open / 2, Rgb(70, 20, 20));
    return c;
}

Canvas TalkingFace(int w, int h) {
    Canvas frames(w, 3 * h);
    for (int mouth = 0; mouth < 3; ++mouth) frames.paste(Face(w, h, mouth), 0, mouth * h);
    return frames;
}

Canvas WalkerSheet(int w, int h, int columns, int rows) {
    Canvas c(w, h, kKey);
    // Frames are cw x ch; any part of w or h past the last whole frame stays key.
    const int cw = w / columns, ch = h / rows;
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < columns; ++col) {
            const int x = col * cw + kWalkerFigureX, feet = row * ch + kWalkerFeetY;
            // The middle column stands with both legs level; column 0 lifts the left leg 2 rows
            // and drops the right, and column 2 does the opposite.
            const int step = col == 1 ? 0 : col == 0 ? -2 : 2;
            c.rect(x - 6, feet - 16, x - 2, feet + step, Rgb(60, 40, 30));  // legs
            c.rect(x + 2, feet - 16, x + 6, feet - step, Rgb(60, 40, 30));
            c.rect(x - 8, feet - 32, x + 8, feet - 14, Rgb(200, 40, 40));   // robe
            c.disc(x, feet - 38, 7, Rgb(240, 200, 160));                    // head
            // Row 1 shifts the eyes right, row 3 shifts them left, row 0 keeps them centred, and
            // row 2 draws no eyes.
            const int eyeX = row == 1 ? 3 : row == 3 ? -3 : 0;              // facing
            if (row != 2) {
                c.put(x - 3 + eyeX, feet - 39, Rgb(10, 10, 10));
                c.put(x + 3 + eyeX, feet - 39, Rgb(10, 10, 10));
            }
            c.put(col * cw, row * ch, kKey);
        }
    return c;
}

Canvas Chest(int w, int h) {
    Canvas c(w, h, kKey);
    for (int k = 0; k < 2; ++k) {
        // The box stands in the cell's lower left quarter, the part of the picture over its zone.
        const int x0 = k * w / 2 + 1, x1 = k * w / 2 + w / 4 - 1, y0 = h / 2 + 6, y1 = h - 6;
        // With w = h = 64 each cell is 32 wide: the box spans columns 1-14 and its body rows
        // 42-57; the lid is rows 38-40 closed and rows 34-36 opened.
        c.rect(x0, y0 + 4, x1, y1, Rgb(150, 90, 30));
        c.rect(x0, k ? y0 - 4 : y0, x1, k ? y0 - 1 : y0 + 3, Rgb(200, 160, 40));  // lid, up when opened
        c.rect((x0 + x1) / 2 - 1, y0 + 7, (x0 + x1) / 2 + 1, y0 + 10, Rgb(250, 230, 90));
        c.put(k * w / 2, 0, kKey);
    }
    return c;
}

Canvas CellMarks() {
    Canvas c(136, 16, kKey);
    const uint16_t red = Rgb(230, 40, 40), yellow = Rgb(250, 220, 60), green = Rgb(40, 200, 60);
    for (int i = 2; i < 14; ++i) {  // blocked: a cross corner to corner
        c.rect(i, i, i + 2, i + 1, red);
        c.rect(14 - i, i, 16 - i, i + 1, red);
    }
    c.disc(22, 7, 3, yellow);  // an event
    c.rect(63, 2, 65, 13, green);  // the entry: a flag on its pole
    c.rect(65, 2, 72, 7, green);
    for (int y = -6; y <= 6; ++y)  // a step trigger: a ring
        for (int x = -6; x <= 6; ++x)
            if (x * x + y * y <= 36 && x * x + y * y >= 16) c.put(127 + x, 7 + y, yellow);
    return c;
}

void DrawMark(Canvas& c, int mark, int cx, int cy, int s, uint16_t ink) {
    // The lambda holds mark by value; shape samples InMark over the square.
    c.shape(cx, cy, s, ink, [mark](double u, double v) { return InMark(mark, u, v); });
}

Canvas ButtonStrip(int w, int h, int frames, int mark, bool keyed, const std::string& label) {
    Canvas strip(frames * w, h);
    // With a label the mark stands at the left, in a square of the button's height, and the label
    // fits the room beside it with a margin.
    const int markX = label.empty() ? w / 2 : h / 2, labelX = mark ? (h + w) / 2 : w / 2;
    const int room = mark ? w - h : w, glyphs = std::max(1, LabelGlyphs(label));
    // Example: w 120, h 32, a mark and four glyphs give room 88 and min(28, 16, 20) = 16 pixels a
    // glyph.
    const int glyph = std::min({h - 4, 16, (room - 6) / glyphs});
    for (int k = 0; k < frames; ++k) {
        // Only the last frame is the pressed one; it shifts the mark and the label one pixel right
        // and down.
        const bool down = k == frames - 1;
        // Shade runs 0, 30, 60 for three frames; frames must be at least 2, because the shade
        // divides by frames - 1.
        Canvas f = Panel(w, h, k * 60 / (frames - 1));
        DrawMark(f, mark, markX + down, h / 2 + down, std::min(w, h) * 2 / 5, kInk);
        // A label that cannot be drawn abandons the whole strip.
        if (!label.empty() && !DrawLabel(f, label, labelX + down, h / 2 + down, glyph, kInk)) return Canvas(0, 0);
        // Each frame's key goes in before the paste, which copies unkeyed so the key pixel travels
        // too.
        if (keyed) f.put(0, 0, kKey);
        strip.paste(f, k * w, 0);
    }
    return strip;
}

// The title's marks, drawn at their own size at the left: an arrow down a road, a scroll, a gate;
// the label to their right.
Canvas TitleButtonStrip(int w, int h, int mark, const std::string& label) {
    Canvas strip(3 * w, h);
    for (int k = 0; k < 3; ++k) {
        Canvas c = Panel(w, h, 30 * k);
        // The mark's centre is 22 pixels in whatever the width; the label centres between x 42 and
        // w - 4, for example at x 99 when w is 160.
        const int cx = 22, cy = h / 2;
        if (mark == kMarkRoad) {
            c.rect(cx - 20, cy - 2, cx + 12, cy + 2, kInk);
            // Each column j of the head is covered at most by the rect with i = j, 16 - 2j rows
            // tall, so the head narrows to a point at the right.
            for (int i = 0; i < 8; ++i) c.rect(cx + 12, cy - 8 + i, cx + 12 + i + 1, cy + 8 - i, kInk);
        } else if (mark == kMarkScroll) {
            c.rect(cx - 14, cy - 9, cx + 14, cy + 9, kInk);
            for (int i = 0; i < 3; ++i) c.rect(cx - 10, cy - 5 + 5 * i, cx + 10, cy - 4 + 5 * i, Rgb(90, 60, 30));
        } else {
            c.rect(cx - 14, cy - 10, cx + 14, cy - 6, kInk);
            c.rect(cx - 12, cy - 6, cx - 8, cy + 11, kInk);
            c.rect(cx + 8, cy - 6, cx + 12, cy + 11, kInk);
        }
        if (!label.empty() && !DrawLabel(c, label, (cx + 20 + w - 4) / 2, cy, 15, kInk)) return Canvas(0, 0);
        strip.paste(c, k * w, 0);
    }
    return strip;
}

Canvas MarkPicture(int w, int h, int mark) {
    Canvas c(w, h, kKey);
    // Only the lit lamp is yellow and every other mark is grey; s is half the shorter side, so the
    // mark fills the picture.
    DrawMark(c, mark, w / 2, h / 2, std::min(w, h) / 2, mark == kMarkLampOn ? Rgb(255, 230, 60) : Rgb(120, 110, 100));
    c.put(0, 0, kKey);
    return c;
}

Canvas DigitStrip(int cell) {
    static const char* const kGlyphs[11][7] = {
        {"  ", "  ", "  ", "#####", "  ", "  ", "  "},  // minus
        {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "},
        {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "},
        {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"},
        {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "},
        {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "},
        {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "},
        {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "},
        {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "},
        {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "},
        {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "},
    };
    // The strip is filled with 0, the key per pictures.h; cell 0 stays blank, and glyph g goes in
    // cell g + 1.
    Canvas c(12 * cell, cell);
    // Each 5 x 7 glyph is scaled and centred: cell 24 gives scale 3, a 15 x 21 glyph placed at x0
    // 4, y0 1.
    const int scale = std::max(1, (cell - 2) / 7), x0 = (cell - 5 * scale) / 2, y0 = (cell - 7 * scale) / 2;
    const uint16_t outline = Rgb(60, 10, 10), face = Rgb(255, 240, 120);
    for (int g = 0; g < 11; ++g)
        for (int pass = 0; pass < 2; ++pass)
            for (int row = 0; row < 7; ++row)
                for (int col = 0; kGlyphs[g][row][col]; ++col) {
                    if (kGlyphs[g][row][col] != '#') continue;
                    const int x = (g + 1) * cell + x0 + col * scale, y = y0 + row * scale;
                    if (pass == 0)
                        c.rect(x - 1, y - 1, x + scale + 1, y + scale + 1, outline);
                    else
                        c.rect(x, y, x + scale, y + scale, face);
                }
    return c;
}

Canvas GaugeStrip(int w, int h) {
    Canvas c(w, h);
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            const int light = y == 1 ? 40 : y == h - 1 ? -60 : 0;
            // Green rises from 90 at x 0 to 240 at x w - 1, for example 165 at x 50 of 101; row 1
            // is lighter and the last row darker. max(1, w - 1) keeps w = 1 from dividing by zero.
            c.put(x, y, Rgb(230 + light, 90 + 150 * x / std::max(1, w - 1) + light, 30 + light));
        }
    c.put(0, 0, kKey);
    return c;
}

Canvas IconSheet(int w, int h, int cell, int set) {
    Canvas c(w, h, kKey);
    int icon = 1;
    for (int y = 0; y + cell <= h; y += cell)
        for (int x = 0; x + cell <= w; x += cell, ++icon) {
            if (set == 3) {
                // Set 3 uses fixed offsets, so every weapon icon is the same standing sword with a
                // grip.
                DrawMark(c, kMarkBlade, x + 15, y + 30, 28, Rgb(200, 210, 230));
                c.rect(x + 13, y + 44, x + 17, y + 57, Rgb(120, 70, 30));  // the grip
            } else if (set == 1) {
                // Icon 1 is a gourd, icon 2 a pill and any later icon a coin, each drawn at 2/5 of
                // the cell.
                const int s = cell * 2 / 5;
                if (icon == 1) DrawMark(c, kMarkGourd, x + cell / 2, y + cell / 2, s, Rgb(200, 50, 40));
                else if (icon == 2) DrawMark(c, kMarkPill, x + cell / 2, y + cell / 2, s, Rgb(60, 170, 70));
                else DrawMark(c, kMarkCoin, x + cell / 2, y + cell / 2, s, Rgb(170, 120, 60));
            } else {
                const int s = cell * 2 / 5;
                // Any set other than 1 and 3 gets a dark square in each cell, then a sun, a sword,
                // or a star for later icons.
                c.rect(x + 1, y + 1, x + cell - 1, y + cell - 1, Rgb(40, 40, 90));
                if (icon == 1) DrawMark(c, kMarkSun, x + cell / 2, y + cell / 2, s, Rgb(255, 200, 60));
                else if (icon == 2) DrawMark(c, kMarkSword, x + cell / 2, y + cell / 2, s, Rgb(150, 200, 255));
                else DrawMark(c, kMarkStar, x + cell / 2, y + cell / 2, s, Rgb(230, 230, 255));
            }
            c.put(x, y, kKey);
        }
    return c;
}

Canvas ScrollSkin(int cell) {
    Canvas c(3 * cell, 7 * cell, kKey);
    const int marks[7] = {kMarkUp, kMarkNone, kMarkDown, kMarkLeft, kMarkNone, kMarkRight, kMarkNone};
    for (int row = 0; row < 7; ++row) {
        if (row == 4 || row == 6) continue;
        // No label is passed, so ButtonStrip cannot fail here; row 1's mark is kMarkNone, which
        // draws nothing.
        const Canvas strip = ButtonStrip(cell, cell, 3, marks[row], true);
        c.paste(strip, 0, row * cell);
        if (row == 1)  // the thumb: a knob
            for (int k = 0; k < 3; ++k) c.rect(k * cell + 4, row * cell + cell / 2 - 2, k * cell + cell - 4, row * cell + cell / 2 + 2, kInk);
    }
    return c;
}

Canvas ThingBackground(int w, int h, int leader) {
    Canvas c = Panel(w, h, leader ? 20 : 0);
    c.rect(12, 12, 283, 243, Rgb(90, 70, 50));  // the figure's ground
    c.disc(147, 72, 22, Rgb(120, 95, 70));        // a shadow of the figure: head, body, legs
    c.rect(117, 96, 177, 190, Rgb(120, 95, 70));
    c.rect(122, 190, 142, 240, Rgb(120, 95, 70));
    c.rect(152, 190, 172, 240, Rgb(120, 95, 70));
    for (const ThingRect& r : kEquipmentSlotRects) Sink(c, r.x, r.y, r.width, r.height);
    // Each grid cell sinks one pixel less than its pitch, leaving a gap between cells.
    for (int row = 0; row < kWeaponGridRows; ++row)
        for (int col = 0; col < kWeaponGridColumns; ++col)
            Sink(c, kThingGridLeft + col * kThingCellSize, kThingGridTop + row * kThingCellSize, kThingCellSize - 1,
                 kThingCellSize - 1);
    for (int row = 0; row < kMoveGridRows; ++row)
        for (int col = 0; col < kMoveGridColumns; ++col)
            Sink(c, kMoveGridLeft + col * kThingCellSize, kMoveGridTop + row * kThingCellSize, kThingCellSize - 1,
                 kThingCellSize - 1);
    Sink(c, 12, 270, 106, 11);  // the two gauges
    Sink(c, 178, 270, 106, 11);
    // The names left of the values the screen writes (8 x 16 digits from the point given, the
    // "%4d" ones padded with spaces): money, attack and defence beside the name, agility and
    // hit chance in the figure, magic and strength over their gauges, power and level below.
    const NameAt names[] = {
        {u8"金錢", 70, 32},  {u8"攻擊", 184, 32},  {u8"防禦", 212, 58}, {u8"敏捷", 58, 204}, {u8"命中", 58, 232},
        {u8"法力", 28, 260}, {u8"體力", 166, 260}, {u8"力量", 34, 294}, {u8"等級", 166, 294},
    };
    // Without the label font this screen comes back empty.
    return DrawNames(c, names) ? c : Canvas(0, 0);
}

Canvas ShopBackground(int w, int h) {
    Canvas c = Panel(w, h, 10);
    Sink(c, 180, 44, 140, 124);  // the goods
    Sink(c, 22, 80, 150, 124);   // the player's own
    return c;
}

Canvas InsetPanel(int w, int h, int x, int y, int iw, int ih) {
    Canvas c = Panel(w, h);
    if (iw > 0 && ih > 0) Sink(c, x, y, iw, ih);
    return c;
}

// The status screen's names beside the values the screen writes (their rows and columns).
Canvas StatusBackground(int w, int h) {
    Canvas c = Panel(w, h);
    const NameAt names[] = {
        {u8"經驗值", 40, 169}, {u8"等級", 28, 200}, {u8"體力", 28, 226}, {u8"力量", 28, 252},
        {u8"法力", 28, 278},   {u8"攻擊力", 40, 322}, {u8"防禦力", 40, 347},
    };
    return DrawNames(c, names) ? c : Canvas(0, 0);
}
