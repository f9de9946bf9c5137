// Switches that change the battle's rules.
#pragma once

// g_manDeadMode, set by the script keyword "MANDEAD".
enum ManDeadMode : int {
    MANDEAD_NORMAL = 0,      // party down: back to the title screen; monsters down: result lines
    MANDEAD_NO_DAMAGE = 1,   // monsters take no damage; a lost battle shows "戰鬥失敗" and walks on
    MANDEAD_ROUND_LIMIT = 2, // the party's damage is halved; after 20 rounds the battle ends; every
                             // end goes back to walking without result lines
};
extern int g_manDeadMode;

// 1 (at start): the party takes damage from monsters and moves cost MP; the developer key F6
// switches it.
extern int g_hpLossEnabled;
