// Money, the rewards of a battle, and the result lines that report rewards and treasure.
#pragma once

extern int g_money;
extern int g_battleMoney;  // money won in the current battle

// Battle rewards: experience per party slot 0 to 4 (slots beyond get none) and the item drops.
constexpr int kRewardSlots = 5;
constexpr int kMaxRewardDrops = 10;
extern int g_rewardExp[kRewardSlots];
extern int g_rewardDrops[kMaxRewardDrops];
extern int g_rewardDropCount;

// Result lines shown one at a time after a battle or a treasure box (ShowNextResultLine).
constexpr int kResultLineCapacity = 15;
constexpr int kResultLineSize = 80;
extern char g_resultLines[kResultLineCapacity][kResultLineSize];
extern int g_resultLineCount;
extern int g_resultLineIndex;  // next line to show

// Money the reward of a battle does not take the purse beyond.
constexpr int kMoneyCap = 9999;

// money += amount (keyword "PUTMONEY"). After a negative amount the money is limited to 0 to
// kMoneyCap; a positive one is added without a cap.
void AddMoney(int amount);
// money += amount (developer key M).
void AddMoneyUnclamped(int amount);

// The rewards of a new battle: experience, battle money and drops 0.
void ResetBattleRewards();
// g_rewardExp[slot] += amount (nothing for a slot outside 0 to 4).
void AddRewardExp(int slot, int amount);
// battle money += amount.
void AddBattleMoney(int amount);
// rewardItem is a monster's item index + 1. For a value above 0 one roll decides the drop:
// GameRand() modulo 100 below the drop-chance tunable appends the item (up to 10 drops).
void RollItemDrop(int rewardItem);
// A won battle: each party slot gains its reward experience, with the line "%s獲得經驗值%d";
// then "獲得金錢%d" with the battle money, which raises the money to at most 9999 (money already
// above that is kept); then each drop goes into the bag (AddItem, waiting when it does not fit)
// with the line "獲得%s". The lines start from the first.
void ApplyBattleRewards();
// A lost battle: the one line "戰鬥失敗".
void SetDefeatText();
// Gives count of a weapon (isWeapon nonzero, AddWeapon) or an item (AddItem), with the one line
// "獲得%s數量%d" (treasure boxes). Returns false, changing nothing, for an index outside its table
// or a count below 1.
bool GiveThings(int isWeapon, int index, int count);
// g_rewardExp[slot], 0 outside 0 to 4.
int RewardExpOf(int slot);
