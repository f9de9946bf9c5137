// The attack-move table "屬性\攻擊.txt".
//
//   caption line
//   character count
//   per character:
//     caption line
//     move count, normal start, magic start, tool start
//     caption line
//     move-count rows: 序號 檔名 使用者 魔法名稱 小圖示 魔法修正值 最小損傷 最大損傷 魔法類別
//
// The damage columns load scaled by their tunable; the magic start is read as 0 whatever the
// file says; "#" stands for an empty text.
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
constexpr const char* kReader = "ReadAttackTable";
constexpr int kMoveSlots = kCharacterCapacity * kMovesPerCharacter;
// The magic start that the file records; in memory it is 0 (learned moves count from it).
constexpr int kWrittenMagicStart = 1;

struct MoveColumns {
    ScaledColumn<kMoveSlots> minDamage, maxDamage;  // indexed character x 24 + move
};
MoveColumns s_columns;

// The table as it is being read; it replaces the one in memory only once the whole file read.
struct MoveDraft {
    AttackMove moves[kCharacterCapacity][kMovesPerCharacter];
    int moveCount[kCharacterCapacity];
    int normalStart[kCharacterCapacity];
    int toolStart[kCharacterCapacity];
    MoveColumns columns;
};

bool ReadMoveRow(TableScanner& in, AttackMove& m) {
    int sequence = 0;
    in.number(sequence, "序號");
    in.text(m.file, "檔名");
    in.text(m.user, "使用者");
    in.text(m.name, "魔法名稱");
    in.number(m.icon, "小圖示");
    in.number(m.mpCost, "魔法修正值");
    in.number(m.minDamage, "最小損傷");
    in.number(m.maxDamage, "最大損傷");
    in.number(m.type, "魔法類別");
    in.skipSpace();  // the next character's caption line follows the last row
    return in.ok();
}

// One character's section into slot c of the draft, or nowhere when c is past the table.
bool ReadCharacterMoves(TableScanner& in, MoveDraft& draft, int c) {
    bool kept = c < kCharacterCapacity;
    in.skipLine();
    int count = 0, normalStart = 0, magicStart = 0, toolStart = 0;
    in.count(count, kMovesPerCharacter, "move count");
    in.number(normalStart, "一般開始");
    in.number(magicStart, "魔法開始");
    in.number(toolStart, "工具開始");
    in.skipSpace();
    in.skipLine();
    for (int j = 0; j < count && in.ok(); ++j) {
        AttackMove dropped{};
        bool keptMove = kept && j < kMovesPerCharacter;
        AttackMove& m = keptMove ? draft.moves[c][j] : dropped;
        if (!ReadMoveRow(in, m) || !keptMove) continue;
        size_t slot = size_t(c) * kMovesPerCharacter + j;
        m.minDamage = draft.columns.minDamage.load(slot, m.minDamage);
        m.maxDamage = draft.columns.maxDamage.load(slot, m.maxDamage);
    }
    if (kept) {
        draft.moveCount[c] = count < kMovesPerCharacter ? count : kMovesPerCharacter;
        draft.normalStart[c] = normalStart;
        draft.toolStart[c] = toolStart;
    }
    return in.ok();
}
}  // namespace

bool LoadAttackTableText(const char* name, const uint8_t* data, size_t size) {
    TableScanner in(name, kReader, data, size);
    auto draft = std::make_unique<MoveDraft>();
    std::memcpy(draft->moves, g_attackMoves, sizeof g_attackMoves);
    std::memcpy(draft->moveCount, g_moveCount, sizeof g_moveCount);
    std::memcpy(draft->normalStart, g_normalMoveStart, sizeof g_normalMoveStart);
    std::memcpy(draft->toolStart, g_toolMoveStart, sizeof g_toolMoveStart);
    draft->columns.minDamage.tunable = g_tuning[TUNE_MOVE_DAMAGE];
    draft->columns.maxDamage.tunable = g_tuning[TUNE_MOVE_DAMAGE];

    in.skipLine();
    int count = 0;
    in.count(count, kCharacterCapacity, "character count");
    in.skipSpace();
    for (int c = 0; c < count && ReadCharacterMoves(in, *draft, c); ++c) {
    }
    if (!in.ok()) return false;
    in.noteTrailing();

    std::memcpy(g_attackMoves, draft->moves, sizeof g_attackMoves);
    std::memcpy(g_moveCount, draft->moveCount, sizeof g_moveCount);
    std::memcpy(g_normalMoveStart, draft->normalStart, sizeof g_normalMoveStart);
    std::memcpy(g_toolMoveStart, draft->toolStart, sizeof g_toolMoveStart);
    std::memset(g_magicMoveStart, 0, sizeof g_magicMoveStart);
    g_attackCharacterCount = count < kCharacterCapacity ? count : kCharacterCapacity;
    s_columns = draft->columns;
    return true;
}

void MoveAttackCharacterFileNumbers(RowMove move) {
    s_columns.minDamage.move(move, 0, kMoveSlots, kMovesPerCharacter);
    s_columns.maxDamage.move(move, 0, kMoveSlots, kMovesPerCharacter);
}

void MoveAttackMoveFileNumbers(int character, RowMove move) {
    if (character < 0 || character >= kCharacterCapacity) return;
    const size_t first = size_t(character) * kMovesPerCharacter;
    s_columns.minDamage.move(move, first, first + kMovesPerCharacter);
    s_columns.maxDamage.move(move, first, first + kMovesPerCharacter);
}

bool ReadAttackTable(const char* path) { return ReadTableFile(path, kReader, LoadAttackTableText); }

bool WriteAttackTable(const char* path) {
    TableWriter out(path, "WriteAttackTable");
    int characters = out.count(g_attackCharacterCount, kCharacterCapacity, "character count");
    out.printf("%s\r\n", "全部人物");
    out.printf("%d\r\n", characters);
    for (int c = 0; c < characters; ++c) {
        int count = out.count(g_moveCount[c], kMovesPerCharacter, "move count");
        out.printf("%12s %12s %12s %12s\r\n", "全部招式", "一般開始", "魔法開始", "工具開始");
        out.printf("%12d %12d %12d %12d\r\n", count, g_normalMoveStart[c], kWrittenMagicStart, g_toolMoveStart[c]);
        out.printf("%-4s %-20s %-10s %-20s %-6s %10s %8s %8s %8s\r\n", "序號", "檔名", "使用者", "魔法名稱", "小圖示",
                   "魔法修正值", "最小損傷", "最大損傷", "魔法類別");
        for (int j = 0; j < count; ++j) {
            const AttackMove& m = g_attackMoves[c][j];
            size_t slot = size_t(c) * kMovesPerCharacter + j;
            out.printf("%4d %-20s %-10s %-20s %6d %10d %8d %8d %8d\r\n", j, out.text(m.file, "檔名").c_str(),
                       out.text(m.user, "使用者").c_str(), out.text(m.name, "魔法名稱").c_str(), m.icon, m.mpCost,
                       s_columns.minDamage.fileValue(slot, m.minDamage),
                       s_columns.maxDamage.fileValue(slot, m.maxDamage), m.type);
        }
    }
    return out.commit();
}
