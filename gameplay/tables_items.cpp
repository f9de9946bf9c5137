// The item table "屬性\物品.txt".
//
//   two caption lines
//   count
//   count rows: 圖示 名稱 種類 體力 魔法 買 賣 等級限制 功力限制 訊息 額外資訊
//
// 體力 and 魔法 load scaled by their tunables; "#" stands for an empty text.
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
constexpr const char* kReader = "ReadItemTable";

// File numbers of each row's hpValue and mpValue, indexed by row.
struct ItemColumns {
    ScaledColumn<kItemCapacity> hp, mp;
};
// Set only by a successful load. MoveItemFileNumbers keeps it matching the rows.
ItemColumns s_columns;

// The table as it is being read; it replaces the one in memory only once the whole file read.
struct ItemDraft {
    ItemRecord records[kItemCapacity];
    ItemColumns columns;
};

bool ReadItemRow(TableScanner& in, ItemRecord& r) {
    in.number(r.icon, "圖示");
    in.text(r.name, "名稱");
    in.number(r.kind, "種類");
    in.number(r.hpValue, "體力");
    in.number(r.mpValue, "魔法");
    in.number(r.buyPrice, "買");
    in.number(r.sellPrice, "賣");
    in.number(r.levelLimit, "等級限制");
    in.number(r.powerLimit, "功力限制");
    in.text(r.message, "訊息");
    in.text(r.extra, "額外資訊");
    return in.ok();
}
}  // namespace

bool LoadItemTableText(const char* name, const uint8_t* data, size_t size) {
    TableScanner in(name, kReader, data, size);
    auto draft = std::make_unique<ItemDraft>();
    // Starting from g_items means rows past the file's count keep their current records.
    std::memcpy(draft->records, g_items, sizeof g_items);
    draft->columns.hp.tunable = g_tuning[TUNE_ITEM_HP];
    draft->columns.mp.tunable = g_tuning[TUNE_ITEM_MP];

    // Two caption lines come first, matching the header and kind legend that the writer puts out.
    in.skipLine();
    in.skipLine();
    int count = 0;
    in.count(count, kItemCapacity, "item count");
    // Every counted row is read, so the scanner stays in step; the loop ends at the first row the
    // scanner rejects.
    for (int i = 0; i < count && in.ok(); ++i) {
        ItemRecord dropped{};
        // Rows beyond kItemCapacity are consumed into dropped and not kept.
        ItemRecord& r = i < kItemCapacity ? draft->records[i] : dropped;
        // A rejected row or an overflow row is never scaled, so no column slot past the table is
        // touched.
        if (!ReadItemRow(in, r) || i >= kItemCapacity) continue;
        r.hpValue = draft->columns.hp.load(i, r.hpValue);
        r.mpValue = draft->columns.mp.load(i, r.mpValue);
    }
    // A format error leaves g_items, g_itemCount and s_columns as they were.
    if (!in.ok()) return false;
    in.noteTrailing();

    std::memcpy(g_items, draft->records, sizeof g_items);
    // For example, a count of 3 loads 3 rows. The count is capped at kItemCapacity.
    g_itemCount = count < kItemCapacity ? count : kItemCapacity;
    s_columns = draft->columns;
    return true;
}

void MoveItemFileNumbers(RowMove move) {
    s_columns.hp.move(move, 0, kItemCapacity);
    s_columns.mp.move(move, 0, kItemCapacity);
}

bool ReadItemTable(const char* path) { return ReadTableFile(path, kReader, LoadItemTableText); }

bool WriteItemTable(const char* path) {
    TableWriter out(path, "WriteItemTable");
    // The checked count is written and bounds the rows, so the count the reader finds matches the
    // rows written.
    int count = out.count(g_itemCount, kItemCapacity, "item count");
    out.printf("%4s %-20s %4s %-8s %-8s %-8s %-8s %-8s %-8s %-60s %-20s\r\n", "圖示", "名  稱", "種類", "體力", "魔法",
               "買", "賣", "等級限制", "功力限制", "訊                  息", "額外資訊");
    // The legend of kind numbers. The reader skips it as the second caption line.
    out.printf("%s\r\n", "種類  0補充性藥品 1密笈 2攻擊暗器 3解毒品 4昇級品 5特殊用品");
    out.printf("%d\r\n", count);
    for (int i = 0; i < count; ++i) {
        const ItemRecord& r = g_items[i];
        // Texts go through out.text, and the two scaled values go through fileValue with their
        // load row index i.
        out.printf("%4d %-20s %4d %8d %8d %8d %8d %8d %8d %-60s %-20s\r\n", r.icon, out.text(r.name, "名稱").c_str(),
                   r.kind, s_columns.hp.fileValue(i, r.hpValue), s_columns.mp.fileValue(i, r.mpValue), r.buyPrice,
                   r.sellPrice, r.levelLimit, r.powerLimit, out.text(r.message, "訊息").c_str(),
                   out.text(r.extra, "額外資訊").c_str());
    }
    // The file is replaced only if commit succeeds.
    return out.commit();
}
