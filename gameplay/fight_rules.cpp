// The battle's rules: what a member's attack or move, a monster's move and an item do, in the
// order of their random draws.
//
// Draws of a member's action: the hit roll r (0 to 99) first; then, for a frenzied member (狂),
// the party slot s it strikes; then, when the case the action and the member's ailments pick has
// a victim, its damage roll a (none when the roll's span is empty: RandomInRange draws nothing
// when its bounds are equal, as for a member without a sword). A move that attacks everybody
// rolls its damage once per victim, in slot or place order. A miss, a frenzied blow that finds
// nobody and rest draw nothing more. Heals draw nothing.
// Draws of a monster's move: the move itself (the stage), r, then a; then per member hit, in slot
// order, the ailment roll when the monster has an attribute (one outside 1 to 4 inflicts nothing
// but still rolls). Drops are rolled as monsters fall, after every damage roll of the action.
#include <cstdint>

#include "base/game_random.h"
#include "gameplay/battle_rules.h"
#include "gameplay/battle_stage.h"
#include "gameplay/encounters.h"
#include "gameplay/fight_scene.h"
#include "gameplay/party.h"
#include "gameplay/party_status.h"
#include "gameplay/random_range.h"
#include "gameplay/rewards.h"
#include "gameplay/settings_file.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"

namespace {
enum MoveType { kAttackOne = 0, kAttackAll = 1, kHealSelf = 2, kHealChosen = 3, kHealAll = 4 };
enum ItemKind { kRestorative = 0, kThrown = 2, kAntidote = 3, kWeakener = 6, kProtector = 7 };
enum NumberLine { kLossLine = 0, kGainLine = 1, kMpLine = 2 };
// A member's basic actions; rest (-3) resolves to nothing.
constexpr int kBasicAttack = -1, kSwordAttack = -2;

int64_t Scaled(int64_t amount, int64_t percent) { return amount * percent / 100; }
int ToInt(int64_t v) { return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : int(v)); }
// A value after a loss of d: 0 when that is 0 or less.
int AfterLoss(int hp, int64_t d) {
    int64_t left = int64_t(hp) - d;
    return left <= 0 ? 0 : ToInt(left);
}
}  // namespace

// The victims of one resolution, applied after they have all been rolled.
struct FightScene::Victims {
    enum Side { kNone, kPartyGains, kMonstersLose, kPartyLoses } side = kNone;
    struct Entry {
        int index;
        int amount;
    } entries[4];
    int count = 0;
    void Add(Side s, int index, int amount) {
        side = s;
        if (count < 4) entries[count++] = {index, amount};
    }
};

// An action against one monster. A frenzied member (狂) turns its blow on a random comrade other
// than itself (side: a gain for an attack, a loss for a move), a confused one (迷) strikes the
// monster with half of it, a numb one (麻) turns it on itself (a gain, or a loss of the negative
// blow); otherwise a hit strikes the monster.
template <typename Roll>
void FightScene::OneTarget(Victims& v, int ailment, bool hit, Roll roll, int side) {
    const int slot = g_battleMember;
    const Victims::Side party = Victims::Side(side);
    if (ailment == AILMENT_FRENZY) {
        int n = BattlePartyCount();
        int s = n > 0 ? GameRand() % n : -1;
        if (s >= 0 && s != slot && !IsMemberDown(s)) v.Add(party, s, roll());
    } else if (ailment == AILMENT_CONFUSE) {
        v.Add(Victims::kMonstersLose, g_battleMonster, roll() / 2);
    } else if (ailment == AILMENT_NUMB) {
        int a = roll();
        v.Add(party, slot, party == Victims::kPartyGains ? a : -a);
    } else if (hit) {
        v.Add(Victims::kMonstersLose, g_battleMonster, roll());
    }
}

void FightScene::ResolveMemberAction() {
    const int slot = g_battleMember;
    CharacterRecord& r = g_partyRecords[slot];
    const int roll = RandomInRange(0, 0, 100);
    const int m = r.action;
    const int party = BattlePartyCount();
    const int ch = stage_->MemberCharacter(slot);
    const AttackMove* move = nullptr;
    if (m >= 0 && ch >= 0 && ch < kCharacterCapacity && m < kMovesPerCharacter && m < g_moveCount[ch])
        move = &g_attackMoves[ch][m];
    if (g_hpLossEnabled && move) r.mp = AfterLoss(r.mp, move->mpCost);

    const int ailment = HasAilment(slot, AILMENT_FRENZY)    ? AILMENT_FRENZY
                        : HasAilment(slot, AILMENT_CONFUSE) ? AILMENT_CONFUSE
                        : HasAilment(slot, AILMENT_NUMB)    ? AILMENT_NUMB
                                                            : 0;
    const bool hit = roll < r.hitChance;
    Victims v;

    if (m == kBasicAttack || m == kSwordAttack) {
        // Equal bounds (no sword) give attackMin without a draw.
        auto attackRoll = [&]() { return RandomInRange(r.attackMin, r.attackMin, r.attackMax); };
        OneTarget(v, ailment, hit, attackRoll, Victims::kPartyGains);
    } else if (move) {
        auto moveRoll = [&]() { return RandomInRange(move->minDamage, move->minDamage, move->maxDamage); };
        switch (move->type) {
            case kAttackOne:
                if (hit) OneTarget(v, ailment, true, moveRoll, Victims::kPartyLoses);
                break;
            case kAttackAll:
                if (!hit) break;
                if (ailment == AILMENT_FRENZY || ailment == AILMENT_NUMB) {
                    for (int s = 0; s < party; ++s)
                        if (g_partyRecords[s].hp > 0) v.Add(Victims::kPartyLoses, s, moveRoll());
                } else {
                    for (int j = 0; j < g_battleMonsterCount && j < kBattleMonsters; ++j)
                        if (MonsterStands(j)) v.Add(Victims::kMonstersLose, j, ailment == AILMENT_CONFUSE ? moveRoll() / 2 : moveRoll());
                }
                break;
            case kHealSelf: v.Add(Victims::kPartyGains, slot, move->minDamage); break;
            case kHealChosen: {
                int chosen = r.partyTarget - 1;
                v.Add(Victims::kPartyGains, chosen >= 0 && chosen < party ? chosen : slot, move->minDamage);
                break;
            }
            case kHealAll:
                for (int s = 0; s < party; ++s)
                    if (g_partyRecords[s].hp > 0) v.Add(Victims::kPartyGains, s, move->minDamage);
                break;
            default: break;
        }
    }

    for (int i = 0; i < v.count; ++i) {
        const Victims::Entry& e = v.entries[i];
        switch (v.side) {
            case Victims::kPartyGains: GainHp(e.index, e.amount); break;
            case Victims::kMonstersLose: MonsterLoses(e.index, e.amount, true, true); break;
            case Victims::kPartyLoses: LoseHpByMember(e.index, e.amount); break;
            case Victims::kNone: break;
        }
    }
    if (v.side == Victims::kPartyLoses) AfterPartyLosses();
}

void FightScene::ResolveMonsterMove() {
    const int acting = g_battleMonster;
    if (acting < 0 || acting >= kBattleMonsters) return;
    MonsterRecord& m = g_battleMonsters[acting];
    const int move = stage_->GetMonsterMove();
    if (move < 0 || move >= kMovesPerMonster || move >= m.moveCount) return;
    const int roll = GameRand() % 100;
    const int kind = m.moveKind[move];
    const int a = RandomInRange(m.moveMinAttack[move], m.moveMinAttack[move], m.moveMaxAttack[move]);
    const int member = g_battleMember;
    int defence = IsPartyRecordSlot(member) ? g_partyRecords[member].defenceValue : 1;
    const int threshold = a / (defence < 1 ? 1 : defence);
    const int party = BattlePartyCount();
    switch (kind) {
        case 0:
            if (roll > threshold) LoseHpByMonster(member, a, m.attribute);
            break;
        case 1:
            if (roll > threshold)
                for (int s = 0; s < party; ++s)
                    if (!IsMemberDown(s)) LoseHpByMonster(s, a, m.attribute);
            break;
        case 2:
        case 3:
            m.hp = a;
            stage_->ShowNumbers(-1, 0, acting, a, 0);
            break;
        case 4:
            for (int j = 0; j < g_battleMonsterCount && j < kBattleMonsters; ++j)
                if (MonsterStands(j)) {
                    g_battleMonsters[j].hp = a;
                    stage_->ShowNumbers(-1, 0, j, a, 0);
                }
            break;
        default: break;
    }
}

void FightScene::GainHp(int slot, int amount) {
    if (slot < 0 || slot >= BattlePartyCount()) return;
    CharacterRecord& r = g_partyRecords[slot];
    int64_t hp = int64_t(r.hp) + amount;
    r.hp = hp > r.hpCap ? r.hpCap : ToInt(hp);
    UpdateHpStatus(slot);
    stage_->ShowNumbers(slot, amount, -1, 0, kGainLine);
}

// A loss a member's own action causes: it is taken whether or not the party takes damage.
void FightScene::LoseHpByMember(int slot, int amount) {
    if (slot < 0 || slot >= BattlePartyCount()) return;
    CharacterRecord& r = g_partyRecords[slot];
    if (r.dodgeCount > 0) {
        --r.dodgeCount;
        return;
    }
    int d = ToInt(Scaled(amount, r.damagePercent));
    r.damagePercent = 100;
    r.hp = AfterLoss(r.hp, d);
    UpdateHpStatus(slot);
    stage_->ShowNumbers(slot, -d, -1, 0, kLossLine);
}

void FightScene::LoseHpByMonster(int slot, int amount, int attribute) {
    if (slot < 0 || slot >= BattlePartyCount()) return;
    CharacterRecord& r = g_partyRecords[slot];
    if (r.dodgeCount > 0) {
        --r.dodgeCount;
        return;
    }
    // An attribute above 4 names no ailment, but its roll is drawn all the same.
    if (attribute > 0 && GameRand() % 100 < g_tuning[TUNE_AILMENT_CHANCE] && attribute <= 4)
        AddAilment(slot, 1 << (attribute - 1));
    int d = ToInt(Scaled(amount, r.damagePercent));
    r.damagePercent = 100;
    if (g_hpLossEnabled) r.hp = AfterLoss(r.hp, d);
    UpdateHpStatus(slot);
    stage_->ShowNumbers(slot, -d, -1, 0, kLossLine);
}

void FightScene::AfterPartyLosses() {
    if (!BattlePartyDown()) return;
    SetDefeatText();
    state_ = FIGHT_OVER;
}

// scaled: the monster's damagePercent applies (attacks and moves, not thrown items).
void FightScene::MonsterLoses(int monster, int amount, bool scaled, bool dropRoll) {
    if (monster < 0 || monster >= kBattleMonsters || monster >= g_battleMonsterCount) return;
    MonsterRecord& m = g_battleMonsters[monster];
    int64_t d = amount;
    if (scaled) {
        d = Scaled(d, m.damagePercent);
        m.damagePercent = 100;
    }
    if (g_manDeadMode == MANDEAD_ROUND_LIMIT) d /= 2;
    if (g_manDeadMode != MANDEAD_NO_DAMAGE) m.hp = AfterLoss(m.hp, d);
    stage_->ShowNumbers(-1, 0, monster, ToInt(-d), 0);
    if (m.hp <= 0) KillMonster(monster, dropRoll);
}

void FightScene::KillMonster(int monster, bool dropRoll) {
    if (stage_->IsMonsterDown(monster)) return;
    const MonsterRecord& m = g_battleMonsters[monster];
    AddBattleMoney(m.rewardMoney);
    AddRewardExp(g_battleMember, m.rewardExp);
    if (dropRoll) RollItemDrop(m.rewardItem);
    bool none = stage_->MarkMonsterDown(monster);
    if (none || NoMonsterStands()) {
        state_ = FIGHT_OVER;
        ApplyBattleRewards();
        return;
    }
    for (int s = 0, n = BattlePartyCount(); s < n; ++s)
        if (g_partyRecords[s].target == g_battleMonster) g_partyRecords[s].target = stage_->GetTarget();
}

void FightScene::ApplyItem(int user) {
    if (user < 0 || user >= BattlePartyCount() || pendingItem_ < 0 || pendingItem_ >= g_itemCount) return;
    CharacterRecord& u = g_partyRecords[user];
    int slot = user;
    if (u.partyTarget > 0) {
        if (u.partyTarget - 1 < BattlePartyCount()) slot = u.partyTarget - 1;
        u.partyTarget = 0;
    }
    const ItemRecord& item = g_items[pendingItem_];
    CharacterRecord& r = g_partyRecords[slot];
    const int party = BattlePartyCount();
    const bool one = item.levelLimit == 0;
    switch (item.kind) {
        case kRestorative: {
            if (item.levelLimit == 1) r.status &= ~STATUS_DOWN;
            int64_t hp = int64_t(r.hp) + item.hpValue, mp = int64_t(r.mp) + item.mpValue;
            r.hp = hp > r.hpCap ? r.hpCap : ToInt(hp);
            r.mp = mp > r.mpCap ? r.mpCap : ToInt(mp);
            stage_->ShowNumbers(slot, item.hpValue, -1, 0, kGainLine);
            stage_->ShowNumbers(slot, item.mpValue, -1, 0, kMpLine);
            break;
        }
        case kThrown:
            if (one) {
                MonsterLoses(g_battleMonster, item.hpValue, false, false);
            } else {
                for (int j = 0; j < g_battleMonsterCount && j < kBattleMonsters; ++j)
                    if (MonsterStands(j)) MonsterLoses(j, item.hpValue, false, false);
            }
            break;
        case kAntidote:
            if (one) {
                CureAilments(slot, item.hpValue);
            } else {
                for (int s = 0; s < party; ++s) CureAilments(s, item.hpValue);
            }
            break;
        case kWeakener:
            for (int j = 0; j < kBattleMonsters; ++j) {
                if (item.powerLimit == 0 && j != g_battleMonster) continue;
                if (one)
                    g_battleMonsters[j].actionDelay = item.hpValue;
                else
                    g_battleMonsters[j].damagePercent = item.hpValue;
            }
            break;
        case kProtector:
            for (int s = 0; s < party; ++s) {
                if (item.powerLimit == 0 ? s != slot : g_partyRecords[s].hp <= 0) continue;
                if (one)
                    g_partyRecords[s].dodgeCount = item.hpValue;
                else
                    g_partyRecords[s].damagePercent = item.hpValue;
            }
            break;
        default: break;
    }
    if (item.kind == kRestorative || item.kind == kAntidote) UpdateHpStatus(slot);
}
