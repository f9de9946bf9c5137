// The monster table "屬性\怪物.txt".
//
//   caption line
//   count
//   caption line
//   per monster:
//     move count (1 to 6)
//     move-count rows: 編號 檔案 怪物名稱 回復值 屬性 HP MP 減少法力 攻擊類別 是否為魔法
//                      最小攻擊力 最大攻擊力 可得經驗值 可得錢 可得物品
//
// 檔案 and 減少法力 to 最大攻擊力 belong to the row's move; the other columns are the monster's,
// repeated on every row, and the last row's values stand. The attacks, HP, MP and money load
// scaled by their tunables; 編號 is replaced by the monster's index; "#" stands for an empty text.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "gameplay/settings_file.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "gameplay/tables_scaling.h"
#include "gameplay/tables_text.h"

namespace {
constexpr const char* kReader = "ReadMonsterTable";
constexpr int kMoveSlots = kMonsterCapacity * kMovesPerMonster;

struct MonsterColumns {
    ScaledColumn<kMonsterCapacity> hp, mp, money;
    ScaledColumn<kMoveSlots> minAttack, maxAttack;  // indexed monster x 6 + move
};
MonsterColumns s_columns;

// The table as it is being read; it replaces the one in memory only once the whole file read.
struct MonsterDraft {
    MonsterRecord records[kMonsterCapacity];
    MonsterColumns columns;
};

// One row of the file, as it stands there.
struct MonsterRow {
    int id, recovery, attribute, hp, mp, mpCost, kind, isMagic, minAttack, maxAttack, exp, money, item;
    char file[20], name[20];
};

bool ReadMonsterRow(TableScanner& in, MonsterRow& row) {
    in.number(row.id, "編號");
    in.text(row.file, "檔案");
    in.text(row.name, "怪物名稱");
    in.number(row.recovery, "回復值");
    in.number(row.attribute, "屬性");
    in.number(row.hp, "HP");
    in.number(row.mp, "MP");
    in.number(row.mpCost, "減少法力");
    in.number(row.kind, "攻擊類別");
    in.number(row.isMagic, "是否為魔法");
    in.number(row.minAttack, "最小攻擊力");
    in.number(row.maxAttack, "最大攻擊力");
    in.number(row.exp, "可得經驗值");
    in.number(row.money, "可得錢");
    in.number(row.item, "可得物品");
    return in.ok();
}

// Monster i's section into the draft, or nowhere when i is past the table.
bool ReadMonster(TableScanner& in, MonsterDraft& draft, int i) {
    int moves = 0;
    if (!in.number(moves, "move count")) return false;
    if (moves < 1) return in.fail("move count %d below 1", moves);
    if (moves > kMovesPerMonster) in.note("move count %d above %d, the first %d kept", moves, kMovesPerMonster, kMovesPerMonster);
    bool kept = i < kMonsterCapacity;
    MonsterColumns& columns = draft.columns;
    MonsterRow last{};
    for (int j = 0; j < moves && in.ok(); ++j) {
        MonsterRow row{};
        if (!ReadMonsterRow(in, row) || !kept || j >= kMovesPerMonster) continue;
        MonsterRecord& m = draft.records[i];
        size_t slot = size_t(i) * kMovesPerMonster + j;
        std::memcpy(m.moveFile[j], row.file, sizeof row.file);
        m.moveMpCost[j] = row.mpCost;
        m.moveKind[j] = row.kind;
        m.moveIsMagic[j] = row.isMagic;
        m.moveMinAttack[j] = columns.minAttack.load(slot, row.minAttack);
        m.moveMaxAttack[j] = columns.maxAttack.load(slot, row.maxAttack);
        last = row;
    }
    if (!in.ok() || !kept) return in.ok();

    MonsterRecord& m = draft.records[i];
    std::memcpy(m.name, last.name, sizeof m.name);
    m.recovery = last.recovery;
    m.attribute = last.attribute;
    m.hp = columns.hp.load(i, last.hp);
    m.mp = columns.mp.load(i, last.mp);
    m.rewardExp = last.exp;
    m.rewardMoney = columns.money.load(i, last.money);
    m.rewardItem = last.item;
    m.moveCount = moves < kMovesPerMonster ? moves : kMovesPerMonster;
    m.id = i;
    m.gauge = 0;
    m.reserved264 = 0;
    m.actionDelay = 0;
    m.damagePercent = 100;
    return true;
}
}  // namespace

bool LoadMonsterTableText(const char* name, const uint8_t* data, size_t size) {
    g_monsterCount = 0;
    TableScanner in(name, kReader, data, size);
    auto draft = std::make_unique<MonsterDraft>();
    std::memcpy(draft->records, g_monsters, sizeof g_monsters);
    MonsterColumns& columns = draft->columns;
    columns.hp.tunable = g_tuning[TUNE_MONSTER_HP];
    columns.mp.tunable = g_tuning[TUNE_MONSTER_MP];
    columns.money.tunable = g_tuning[TUNE_MONSTER_MONEY];
    columns.minAttack.tunable = g_tuning[TUNE_MONSTER_ATTACK];
    columns.maxAttack.tunable = g_tuning[TUNE_MONSTER_ATTACK];

    in.skipLine();
    int count = 0;
    in.count(count, kMonsterCapacity, "monster count");
    in.skipSpace();
    in.skipLine();
    for (int i = 0; i < count && ReadMonster(in, *draft, i); ++i) {
    }
    if (!in.ok()) return false;
    in.noteTrailing();

    std::memcpy(g_monsters, draft->records, sizeof g_monsters);
    g_monsterCount = count < kMonsterCapacity ? count : kMonsterCapacity;
    s_columns = columns;
    return true;
}

void MoveMonsterFileNumbers(RowMove move) {
    for (auto* column : {&s_columns.hp, &s_columns.mp, &s_columns.money}) column->move(move, 0, kMonsterCapacity);
    for (auto* column : {&s_columns.minAttack, &s_columns.maxAttack}) column->move(move, 0, kMoveSlots, kMovesPerMonster);
}

void MoveMonsterMoveFileNumbers(int monster, RowMove move) {
    if (monster < 0 || monster >= kMonsterCapacity) return;
    const size_t first = size_t(monster) * kMovesPerMonster;
    for (auto* column : {&s_columns.minAttack, &s_columns.maxAttack}) column->move(move, first, first + kMovesPerMonster);
}

bool ReadMonsterTable(const char* path) {
    g_monsterCount = 0;
    return ReadTableFile(path, kReader, LoadMonsterTableText);
}

bool WriteMonsterTable(const char* path) {
    TableWriter out(path, "WriteMonsterTable");
    int count = out.count(g_monsterCount, kMonsterCapacity, "monster count");
    out.printf("%s\r\n", "0一般怪物 1痲  2昏");
    out.printf("%d\r\n", count);
    out.printf("%-4s %-10s %-20s %-8s %-4s %-10s %-10s %-10s %-8s %-10s %-10s %-10s %-10s %-10s %-10s\r\n", "編號",
               "檔案", "怪物名稱", "回復值", "屬性", "HP", "MP", "減少法力", "攻擊類別", "是否為魔法", "最小攻擊力",
               "最大攻擊力", "可得經驗值", "可得錢", "可得物品");
    for (int i = 0; i < count; ++i) {
        const MonsterRecord& m = g_monsters[i];
        int moves = m.moveCount;
        if (moves < 1 || moves > kMovesPerMonster) {
            out.fail("move count %d of monster %d outside 1 to %d", moves, i, kMovesPerMonster);
            break;
        }
        out.printf("%d\r\n", moves);
        for (int j = 0; j < moves; ++j) {
            size_t slot = size_t(i) * kMovesPerMonster + j;
            out.printf("%-4d %-10s %-20s %-8d %-4d %-10d %-10d %-10d %-8d %-10d %-10d %-10d %-10d %-10d %-10d\r\n", m.id,
                       out.text(m.moveFile[j], "檔案").c_str(), out.text(m.name, "怪物名稱").c_str(), m.recovery,
                       m.attribute, s_columns.hp.fileValue(i, m.hp), s_columns.mp.fileValue(i, m.mp), m.moveMpCost[j],
                       m.moveKind[j], m.moveIsMagic[j], s_columns.minAttack.fileValue(slot, m.moveMinAttack[j]),
                       s_columns.maxAttack.fileValue(slot, m.moveMaxAttack[j]), m.rewardExp,
                       s_columns.money.fileValue(i, m.rewardMoney), m.rewardItem);
        }
    }
    return out.commit();
}
