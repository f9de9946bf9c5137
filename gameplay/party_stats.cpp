// Derived battle values and party-wide changes.
#include "gameplay/party_stats.h"

#include <cstddef>
#include <cstdint>

#include "gameplay/inventory.h"
#include "gameplay/learned_moves.h"
#include "gameplay/party.h"
#include "gameplay/rewards.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"

namespace {
// A kind is the index into CharacterRecord::equipment.
enum WeaponKind { kSword = 0, kArmour = 1, kHeadwear = 2, kLuckyCharm = 3, kHandWear = 4 };

// The weapon worn in a kind's equipment entry, or null.
const WeaponRecord* Worn(const CharacterRecord& r, int kind) {
    // Entries are 1-based and 0 means nothing worn: entry 3 names weapon 2, and entry 0 gives -1,
    // which is rejected below.
    int w = r.equipment[kind] - 1;
    if (w < 0 || w >= g_weaponCount || w >= kWeaponCapacity) return nullptr;
    return &g_weapons[w];
}

// Products of table values may exceed 32 bits; the results are kept as the game's ints.
int32_t Percent(int64_t a, int64_t b) { return int32_t(a * b / 100); }

int AtMost(int v, int cap) { return v > cap ? cap : v; }
int AtLeast(int v, int floor) { return v < floor ? floor : v; }

// The values are cut to their ceilings first, so every derived value below uses the bounded level.
void Recompute(CharacterRecord& r) {
    r.power = AtMost(r.power, r.maxPower);
    r.level = AtMost(r.level, r.maxLevel);
    r.hp = AtMost(r.hp, r.hpCap);
    r.mp = AtMost(r.mp, r.mpCap);

    const WeaponRecord* sword = Worn(r, kSword);
    const WeaponRecord* armour = Worn(r, kArmour);
    const WeaponRecord* headwear = Worn(r, kHeadwear);
    const WeaponRecord* charm = Worn(r, kLuckyCharm);
    const WeaponRecord* handWear = Worn(r, kHandWear);

    // Example: attack 50 and level 40 give u = 20; a sword with minAttack 30 gives attackMin 130 x
    // 20 / 100 = 26.
    int32_t u = Percent(r.attack, r.level);
    r.attackMin = sword ? Percent(int64_t(sword->minAttack) + 100, u) : u;
    r.attackMax = sword ? Percent(int64_t(sword->maxAttack) + 100, u) : u;

    int64_t v = 100 + (armour ? armour->defence : 0) + (headwear ? headwear->defence : 0);
    // Example: defence 30 and level 50 give 15; armour 20 and headwear 10 give 130 x 15 / 100 =
    // 19. A result of 0 becomes 1.
    r.defenceValue = AtLeast(Percent(v, Percent(r.defence, r.level)), 1);

    // Has no bounds, so a heavy sword can make agilityValue negative; gaugeLimit below reads the
    // value after this subtraction.
    r.agilityValue = int32_t(int64_t(r.agility) - (sword ? sword->weight : 0) + (charm ? charm->speed : 0) +
                             (handWear ? handWear->speed : 0));
    int64_t hit = int64_t(r.accuracy) + (sword ? sword->accuracy : 0) + (charm ? charm->accuracy : 0);
    // Example: accuracy 70, a sword's 20 and a charm's 15 give 105, which is held at 100.
    r.hitChance = hit > 100 ? 100 : (hit < 50 ? 50 : int32_t(hit));
    int64_t limit = int64_t(r.recovery) - r.agilityValue;
    // Example: recovery 120 and agilityValue 90 give 30, which is raised to 50.
    r.gaugeLimit = limit > 200 ? 200 : (limit < 50 ? 50 : int32_t(limit));

    if (r.hpCap < 1) r.hpCap = 1000;
    if (r.mpCap < 1) r.mpCap = 1000;
    if (r.maxPower < 1) r.maxPower = 1000;
    if (r.maxLevel < 1) r.maxLevel = 1000;
}

// Touches only the first PartyCount() records, never the spare slots up to 19.
template <typename Change>
void ForEachMember(Change change) {
    for (int i = 0, n = PartyCount(); i < n; ++i) change(g_partyRecords[i]);
}

// The sum is taken in 64 bits and held to the int32 range, so a large exp or amount stops at
// INT32_MAX instead of wrapping.
int32_t Plus(int32_t v, int64_t n) {
    int64_t s = int64_t(v) + n;
    return s > INT32_MAX ? INT32_MAX : (s < INT32_MIN ? INT32_MIN : int32_t(s));
}

// The moves MaxOutParty teaches characters 0 to 9, in order.
const char* const kMaxOutMoves0[] = {"凝神聚元", "凝神聚元", "九轉還陽", "盤若心經", "朝陽掌", "歸元劍法", "移形換影",
                                     "御劍乘風", "化水訣", "破天式", "混元珠", "逍遙神功", "盤古開天", "佛法無邊",
                                     "兩儀神功", "風神孟婆", "火神祝融", "水神共工", "雷公電母", "七星訣", "八卦訣",
                                     "玄武", "朱雀", "白虎", "青龍"};
// Each array is indexed by character: kMaxOutMoves[ch] is the list for character index ch.
const char* const kMaxOutMoves1[] = {"蓮心咒", "化水訣", "水袖神功"};
const char* const kMaxOutMoves2[] = {"天靈動", "素女心經", "繞指柔掌", "蝴蝶劍法", "捻花玉手", "移形換影",
                                     "紫微仙氣", "三界皆空", "觀音滅", "風林火山訣", "天女散花", "女媧煉石"};
const char* const kMaxOutMoves3[] = {"迥夢術", "蘭花劍指", "萬劍齊飛", "羅剎玉手", "心劍合一", "梵天變", "封魔印", "浴火鳳凰"};
const char* const kMaxOutMoves4[] = {"細雨紛飛", "扣人心弦", "彈指無形", "琴瑟和鳴", "樂神絕響"};
const char* const kMaxOutMoves5[] = {"延經續脈術", "傲骨劍術", "撥雲見日", "風花雪月", "天崩地裂", "般若字訣"};
const char* const kMaxOutMoves6[] = {"逆衝療法", "歸魂術", "靈蛇吐信", "冰蠶法咒", "天羅地網", "仙鶴金針"};
const char* const kMaxOutMoves7[] = {"洗髓功", "封魔咒", "殊途同歸", "天道輪迥", "玉石俱焚"};
const char* const kMaxOutMoves8[] = {"疾風狂雨", "灑豆成兵", "破釜沈舟", "天雷地火"};
const char* const kMaxOutMoves9[] = {"封神幻滅", "天誅地滅"};

struct MoveList {
    const char* const* names;
    int count;
};
// Takes the count from the array's own size, so it cannot drift from the initializer.
template <size_t N>
constexpr MoveList List(const char* const (&names)[N]) {
    return {names, int(N)};
}
const MoveList kMaxOutMoves[10] = {List(kMaxOutMoves0), List(kMaxOutMoves1), List(kMaxOutMoves2), List(kMaxOutMoves3),
                                   List(kMaxOutMoves4), List(kMaxOutMoves5), List(kMaxOutMoves6), List(kMaxOutMoves7),
                                   List(kMaxOutMoves8), List(kMaxOutMoves9)};
}  // namespace

// Runs on every join, load, stat raise and max-out, so the waiting items and weapons get another
// try each time.
void RecomputePartyStats() {
    ForEachMember(Recompute);
    RetryPendingThings();
}

void AddPartyExp(int amount) {
    ForEachMember([amount](CharacterRecord& r) { r.exp = Plus(r.exp, amount); });
}

void RestorePartyHp() {
    ForEachMember([](CharacterRecord& r) { r.hp = r.hpCap; });
}

void RestorePartyMp() {
    ForEachMember([](CharacterRecord& r) { r.mp = r.mpCap; });
}

bool DividePartyHp(int divisor) {
    if (divisor <= 0) return false;
    // Integer division truncates toward zero: hp 7 with divisor 2 gives 3, and -7 gives -3.
    ForEachMember([divisor](CharacterRecord& r) { r.hp /= divisor; });
    return true;
}

void RaisePartyStats() {
    ForEachMember([](CharacterRecord& r) {
        // Example: hpCap 995 with maxHp 1000 becomes 1000. A ceiling below the current value pulls
        // the value down to it.
        r.hpCap = AtMost(Plus(r.hpCap, 10), r.maxHp);
        r.level = AtMost(Plus(r.level, 10), r.maxLevel);
        r.mpCap = AtMost(Plus(r.mpCap, 10), r.maxMp);
        r.power = AtMost(Plus(r.power, 10), r.maxPower);
    });
    RecomputePartyStats();
}

void MaxOutParty() {
    // Set directly, so kMoneyCap and AddMoney's clamping do not apply.
    g_money = 10000;
    ForEachMember([](CharacterRecord& r) {
        r.hp = r.hpCap;
        // The level goes to its ceiling before the recompute, so attack and defence are derived at
        // maxLevel.
        r.level = r.maxLevel;
        r.hpCap = r.maxHp;
        r.hp = r.hpCap;
        r.power = r.maxPower;
        r.mpCap = r.maxMp;
        r.mp = r.mpCap;
    });
    RecomputePartyStats();
    // ch is a character index, 0 to 9, paired with the list of the same index.
    for (int ch = 0; ch < 10; ++ch)
        for (int i = 0; i < kMaxOutMoves[ch].count; ++i) LearnMoveByName(ch, kMaxOutMoves[ch].names[i]);
}
