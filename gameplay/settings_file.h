// The settings file "velm.ini" and the tunables it holds.
#pragma once
#include <cstddef>
#include <cstdint>

// What each entry of g_tuning tunes. Scaling tunables are percentages applied as the tables load
// (value = value x tunable / 100, truncating).
enum TuningIndex {
    TUNE_CHARACTER_HP = 0,       // character hp
    TUNE_CHARACTER_HP_CAP = 1,   // character hpCap
    TUNE_MOVE_DAMAGE = 2,        // move minDamage and maxDamage
    TUNE_ITEM_HP = 3,            // item hpValue
    TUNE_ITEM_MP = 4,            // item mpValue
    TUNE_ENCOUNTER_GROUP = 5,    // largest random encounter group (a divisor)
    TUNE_ENCOUNTER_DIVISOR = 6,  // a step meets monsters when the clock modulo this is 0 (a divisor)
    TUNE_AILMENT_CHANCE = 7,     // percent
    TUNE_DROP_CHANCE = 8,        // percent
    TUNE_MONSTER_HP = 9,         // monster hp
    TUNE_MONSTER_MP = 10,        // monster mp
    TUNE_MONSTER_ATTACK = 11,    // monster moveMinAttack and moveMaxAttack
    TUNE_MONSTER_MONEY = 12,     // monster rewardMoney
    kTuningCount = 13
};

// The tunables in force. Saved games store and restore them.
extern int g_tuning[kTuningCount];

// The tunables of a game without "velm.ini": no scaling, groups of up to four, and moderate
// encounter, ailment and drop rates. g_tuning starts with these.
extern const int kDefaultTuning[kTuningCount];

// Reads "velm.ini" in the working folder: fifteen label and number pairs, of which the last 13
// numbers become g_tuning 0 to 12. Returns true when the file was read. A missing or malformed
// file is reported to "error.log" and leaves the defaults in g_tuning.
bool ReadSettings();

// The same from text already in memory; name is used in the messages.
bool LoadSettingsText(const char* name, const uint8_t* data, size_t size);

// Replaces a zero divisor tunable (group size, encounter divisor) with its default, reporting it
// to "error.log", so that nothing divides by it. ReadSettings applies it; call it again after
// g_tuning was replaced from elsewhere (a saved game).
void RepairTuning();
