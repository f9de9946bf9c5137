// The use of items on a party member outside battle (the item screen's drop on the member) and
// the limits of equipping a weapon.
#pragma once

#include "gameplay/thing_texts.h"

// The item screen's two message lines.
struct ThingUseLines {
    char line1[kThingTextLength];
    char line2[kThingTextLength];
};

// Uses item (table index) on party slot member: restoratives heal (one member, or every member
// not down when the item's power limit is 1; a revive clears the down mark first), spell books
// teach their move to the slot they name, antidotes cure their ailments, upgrades raise the caps,
// level and power. The lines say what happened or why nothing did; items without an effect
// outside battle leave them as they were. Returns true when the item is used up; the caller puts
// an item that is not back into the bag.
bool UseItemOnMember(int item, int member, ThingUseLines& lines);

// True when the member's level and power reach the weapon's limits.
bool CanEquipWeapon(int member, int weapon);
