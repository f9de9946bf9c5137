// The item screen's description of the selected item or weapon: its name and the values of its
// kind, each line at its own place below the grid.
#pragma once
#include "gameplay/thing_texts.h"

constexpr int kThingDescriptionX = 364;
constexpr int kThingDescriptionMaxLines = 5;

struct ThingDescription {
    struct Line {
        int y;
        char text[kThingTextLength];
    } lines[kThingDescriptionMaxLines];
    int count;
};

// Item (table index): the name at y 372, then by kind its restoring, learning, attack, curing,
// raising or battle values; no lines for an index outside the table.
void DescribeThingScreenItem(int item, ThingDescription& out);
// Weapon (table index): the name, level and power limits, attack range and defence, speed and
// accuracy; no lines for an index outside the table.
void DescribeThingScreenWeapon(int w, ThingDescription& out);
