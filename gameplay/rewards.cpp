// Money, battle rewards and the result lines.
#include "gameplay/rewards.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/game_random.h"
#include "gameplay/inventory.h"
#include "gameplay/party.h"
#include "gameplay/settings_file.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "media/error_log.h"

int g_money = 0;
int g_battleMoney = 0;
int g_rewardExp[kRewardSlots] = {};
int g_rewardDrops[kMaxRewardDrops] = {};
int g_rewardDropCount = 0;
char g_resultLines[kResultLineCapacity][kResultLineSize] = {};
int g_resultLineCount = 0;
int g_resultLineIndex = 0;

namespace {
// Holds a 64-bit sum to the int range, so rewards and money stop at INT32_MAX or INT32_MIN instead
// of wrapping.
int Saturate(int64_t v) { return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : int(v)); }

// A record's name field, which saved games may leave unterminated.
template <size_t N>
int NameLength(const char (&name)[N]) {
    // Never reads past the array, so an unterminated name gives N, which "%.*s" then uses as its
    // length.
    return int(strnlen(name, N));
}

// Starts the result lines afresh.
void BeginLines() {
    // Resetting the index makes the display start again at the first line.
    g_resultLineCount = 0;
    g_resultLineIndex = 0;
}

// Appends one line; lines beyond the capacity are dropped and reported.
void AddLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
void AddLine(const char* format, ...) {
    // The count stays at 15; each later line is logged and discarded.
    if (g_resultLineCount >= kResultLineCapacity) {
        LogErrorf("result line %d dropped: %d lines are shown at most", g_resultLineCount + 1, kResultLineCapacity);
        return;
    }
    va_list args;
    va_start(args, format);
    // Each line is cut to 79 bytes plus its terminator.
    std::vsnprintf(g_resultLines[g_resultLineCount], kResultLineSize, format, args);
    va_end(args);
    ++g_resultLineCount;
}

bool IsItemIndex(int item) { return item >= 0 && item < g_itemCount && item < kItemCapacity; }
bool IsWeaponIndex(int w) { return w >= 0 && w < g_weaponCount && w < kWeaponCapacity; }
}  // namespace

void AddMoney(int amount) {
    int64_t m = int64_t(g_money) + amount;
    // Only a negative amount clamps. Money 9000 plus 2000 keeps 11000; then 11000 minus 500 gives
    // 10500, which is held to 9999.
    if (amount < 0) m = m < 0 ? 0 : (m > kMoneyCap ? kMoneyCap : m);
    g_money = Saturate(m);
}

// The only bound is the int range.
void AddMoneyUnclamped(int amount) { g_money = Saturate(int64_t(g_money) + amount); }

void ResetBattleRewards() {
    for (int& e : g_rewardExp) e = 0;
    g_battleMoney = 0;
    g_rewardDropCount = 0;
}

void AddRewardExp(int slot, int amount) {
    if (slot >= 0 && slot < kRewardSlots) g_rewardExp[slot] = Saturate(int64_t(g_rewardExp[slot]) + amount);
}

void AddBattleMoney(int amount) { g_battleMoney = Saturate(int64_t(g_battleMoney) + amount); }

void RollItemDrop(int rewardItem) {
    if (rewardItem <= 0) return;
    // A remainder below the tunable keeps the drop: with 30, remainders 0 to 29 drop the item.
    if (GameRand() % 100 >= g_tuning[TUNE_DROP_CHANCE]) return;
    // A negative count, for example one from a saved game, is repaired before it is used as an
    // index.
    if (g_rewardDropCount < 0) g_rewardDropCount = 0;
    if (g_rewardDropCount >= kMaxRewardDrops) {
        LogErrorf("item drop %d lost: a battle drops %d items at most", rewardItem - 1, kMaxRewardDrops);
        return;
    }
    // Stored as the zero-based item index.
    g_rewardDrops[g_rewardDropCount++] = rewardItem - 1;
}

void ApplyBattleRewards() {
    BeginLines();
    for (int i = 0, n = PartyCount(); i < n; ++i) {
        CharacterRecord& r = g_partyRecords[i];
        // Slots 5 to 7 get 0 from RewardExpOf, but they still get a line.
        int exp = RewardExpOf(i);
        r.exp = Saturate(int64_t(r.exp) + exp);
        AddLine("%.*s獲得經驗值%d", NameLength(r.name), r.name, exp);
    }
    AddLine("獲得金錢%d", g_battleMoney);
    int64_t sum = int64_t(g_money) + g_battleMoney;
    // Example: money 9000 plus 1500 becomes 9999. Money already at 12000 (possible through
    // AddMoney) stays 12000 after any win.
    if (sum <= kMoneyCap)
        g_money = int(sum);
    else if (g_money < kMoneyCap)
        g_money = kMoneyCap;
    // The count is bounded again before the array is read, as the stored value could be out of
    // range.
    int drops = g_rewardDropCount < 0 ? 0 : (g_rewardDropCount > kMaxRewardDrops ? kMaxRewardDrops : g_rewardDropCount);
    for (int i = 0; i < drops; ++i) {
        int item = g_rewardDrops[i];
        // A bad index is logged and skipped; the later drops are still given.
        if (!IsItemIndex(item)) {
            LogErrorf("item drop %d is not in the item table", item);
            continue;
        }
        AddItem(item, 0);
        AddLine("獲得%.*s", NameLength(g_items[item].name), g_items[item].name);
    }
}

void SetDefeatText() {
    BeginLines();
    AddLine("戰鬥失敗");
}

bool GiveThings(int isWeapon, int index, int count) {
    // Validation comes before any change, so a rejected call writes neither the bag nor the result
    // lines.
    if (count < 1 || !(isWeapon ? IsWeaponIndex(index) : IsItemIndex(index))) {
        LogErrorf("%s %d x %d cannot be given", isWeapon ? "weapon" : "item", index, count);
        return false;
    }
    for (int i = 0; i < count; ++i) {
        // A thing that neither fits nor can wait stops the giving; the rest would be lost too.
        bool given = isWeapon ? (TryAddWeapon(index) || QueuePendingWeapon(index)) : AddItem(index, 0) != 0;
        if (!given) break;
    }
    const char* name = isWeapon ? g_weapons[index].name : g_items[index].name;
    BeginLines();
    // The name is bounded to 20 bytes, because a table name may be unterminated.
    AddLine("獲得%.*s數量%d", int(strnlen(name, 20)), name, count);
    return true;
}

// This is the single bounded reader that ApplyBattleRewards uses for each slot.
int RewardExpOf(int slot) { return slot >= 0 && slot < kRewardSlots ? g_rewardExp[slot] : 0; }
