// The character table "屬性\人物.txt".
//
//   caption line
//   count
//   count rows: 名字 圖檔 經驗值 exp轉等級 等級 最大等級 exp轉生命值 生命值 生命值上限 最大生命值
//               exp轉功力 功力 最大功力 exp2術法 術法 術法上限 最大術法 攻擊力 防禦力 敏捷度 命中力
//               扺抗力 回復值
//
// 生命值 and 生命值上限 load scaled by their tunables; "#" stands for an empty text. The rows read
// become both the table's own (g_characterTable, which the writer writes) and the game's characters.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "gameplay/settings_file.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "gameplay/tables_scaling.h"
#include "gameplay/tables_text.h"
#include "media/error_log.h"
#include "world/map_world.h"

// Kept apart from g_characters: a load fills both, but play changes only g_characters, so the
// writer saves the rows as read plus the editor's edits.
CharacterRecord g_characterTable[kCharacterCapacity];
int g_characterTableCount = 0;

namespace {
constexpr const char* kReader = "ReadCharacterTable";

// The file numbers of the table's rows.
struct CharacterColumns {
    ScaledColumn<kCharacterCapacity> hp, hpCap;
};
// File numbers from the last successful load. They are replaced only when a whole file has read,
// and MoveCharacterFileNumbers keeps them in step with row edits.
CharacterColumns s_columns;

// The table as it is being read; it replaces the one in memory only once the whole file read.
struct CharacterDraft {
    CharacterRecord records[kCharacterCapacity];
    CharacterColumns columns;
};

bool ReadCharacterRow(TableScanner& in, CharacterRecord& r) {
    in.text(r.name, "名字");
    in.text(r.image, "圖檔");
    in.number(r.exp, "經驗值");
    in.number(r.levelCost, "exp轉等級");
    in.number(r.level, "等級");
    in.number(r.maxLevel, "最大等級");
    in.number(r.hpCost, "exp轉生命值");
    in.number(r.hp, "生命值");
    in.number(r.hpCap, "生命值上限");
    in.number(r.maxHp, "最大生命值");
    in.number(r.powerCost, "exp轉功力");
    in.number(r.power, "功力");
    in.number(r.maxPower, "最大功力");
    in.number(r.mpCost, "exp2術法");
    in.number(r.mp, "術法");
    in.number(r.mpCap, "術法上限");
    in.number(r.maxMp, "最大術法");
    in.number(r.attack, "攻擊力");
    in.number(r.defence, "防禦力");
    in.number(r.agility, "敏捷度");
    in.number(r.accuracy, "命中力");
    in.number(r.resistance, "扺抗力");
    in.number(r.recovery, "回復值");
    return in.ok();
}

// The battle fields a character starts with.
void ResetBattleFields(CharacterRecord& r) {
    r.itemChoice = 0;
    r.target = 0;
    r.gauge = 0;
    r.reserved152 = 0;
    r.partyTarget = 0;
    r.status = 0;
    r.ailments = 0;
    r.dodgeCount = 0;
    r.actionDelay = 0;
    std::memset(r.equipment, 0, sizeof r.equipment);
    r.action = 1;
    r.damagePercent = 100;
}
}  // namespace

bool LoadCharacterTableText(const char* name, const uint8_t* data, size_t size) {
    TableScanner in(name, kReader, data, size);
    // The draft starts as a copy of g_characters, so rows past the file's count carry the game's
    // current records into the result.
    auto draft = std::make_unique<CharacterDraft>();
    std::memcpy(draft->records, g_characters, sizeof g_characters);
    // The tunables in force now go into the draft's columns, together with the numbers they scale.
    draft->columns.hp.tunable = g_tuning[TUNE_CHARACTER_HP];
    draft->columns.hpCap.tunable = g_tuning[TUNE_CHARACTER_HP_CAP];

    in.skipLine();
    int count = 0;
    in.count(count, kCharacterCapacity, "character count");
    // Every counted row is read, even past capacity, so the scanner stays in step. The loop stops
    // at the first row the scanner rejects.
    for (int i = 0; i < count && in.ok(); ++i) {
        CharacterRecord dropped{};
        // Rows past kCharacterCapacity are read into a throwaway record and skipped below.
        CharacterRecord& r = i < kCharacterCapacity ? draft->records[i] : dropped;
        if (!ReadCharacterRow(in, r) || i >= kCharacterCapacity) continue;
        // load records the file's number for row i and gives back the scaled value; fileValue
        // later turns it back for the writer.
        r.hp = draft->columns.hp.load(i, r.hp);
        r.hpCap = draft->columns.hpCap.load(i, r.hpCap);
        ResetBattleFields(r);
    }
    // A broken file returns here before any global changes, so the loaded table stays as it was.
    if (!in.ok()) return false;
    in.noteTrailing();

    // For example, a count of 3 gives 3 rows, and a count above kCharacterCapacity gives
    // kCharacterCapacity.
    const int rows = count < kCharacterCapacity ? count : kCharacterCapacity;
    std::memcpy(g_characterTable, draft->records, sizeof g_characterTable);
    // The table's rows past the read count are zeroed. g_characters keeps its old records there,
    // bounded by g_characterCount.
    std::fill(g_characterTable + rows, g_characterTable + kCharacterCapacity, CharacterRecord{});
    g_characterTableCount = rows;
    s_columns = draft->columns;
    std::memcpy(g_characters, draft->records, sizeof g_characters);
    g_characterCount = rows;
    // Each loaded character's name and image go to the map world's party slot with the same index.
    for (int i = 0; i < g_characterCount; ++i) g_mapWorld.SetPartyName(i, g_characters[i].name, g_characters[i].image);
    return true;
}

void MoveCharacterFileNumbers(RowMove move) {
    s_columns.hp.move(move, 0, kCharacterCapacity);
    s_columns.hpCap.move(move, 0, kCharacterCapacity);
}

bool ReadCharacterTable(const char* path) { return ReadTableFile(path, kReader, LoadCharacterTableText); }

bool WriteCharacterTable(const char* path) {
    TableWriter out(path, "WriteCharacterTable");
    // out.count checks the row count against the capacity, and its result bounds the loop below.
    int count = out.count(g_characterTableCount, kCharacterCapacity, "character count");
    out.printf("%-10s %-30s %-6s %-10s %-4s %-8s %-12s %-6s %-10s %-10s %-10s %-4s %-8s %-8s %-4s %-8s %-8s %-6s %-6s "
               "%-6s %-6s %-6s %-6s\r\n",
               "名字", "圖檔", "經驗值", "exp轉等級", "等級", "最大等級", "exp轉生命值", "生命值", "生命值上限",
               "最大生命值", "exp轉功力", "功力", "最大功力", "exp2術法", "術法", "術法上限", "最大術法", "攻擊力",
               "防禦力", "敏捷度", "命中力", "扺抗力", "回復值");
    out.printf("%d\r\n", count);
    for (int i = 0; i < count; ++i) {
        const CharacterRecord& r = g_characterTable[i];
        // Row i's scaled values go through fileValue with the same index they loaded at, which is
        // why row edits must call MoveCharacterFileNumbers.
        out.printf("%-10s %-30s %-6d %-10d %-4d %-8d %-12d %-6d %-10d %-10d %-10d %-4d %-8d %-8d %-4d %-8d %-8d %-6d %-6d "
                   "%-6d %-6d %-6d %-6d\r\n",
                   out.text(r.name, "名字").c_str(), out.text(r.image, "圖檔").c_str(), r.exp, r.levelCost, r.level,
                   r.maxLevel, r.hpCost, s_columns.hp.fileValue(i, r.hp), s_columns.hpCap.fileValue(i, r.hpCap),
                   r.maxHp, r.powerCost, r.power, r.maxPower, r.mpCost, r.mp, r.mpCap, r.maxMp, r.attack, r.defence,
                   r.agility, r.accuracy, r.resistance, r.recovery);
    }
    // Nothing reaches path until commit, which decides whether the temporary file replaces it.
    return out.commit();
}
