// The weapon table "屬性\武器.txt".
//
//   three caption lines
//   count
//   count rows: 小圖 名稱 類別 小圖大小 武器店 體力恢復 法力恢復 買 賣 等級限制 功力限制
//               最大攻擊力 最小攻擊力 防禦力 重量 命中力 速度 訊息 額外資料
//
// Nothing is scaled. The 買 column holds the price the shops pay (sellPrice) and 賣 the price
// they charge (buyPrice), the reverse of the item table. "#" stands for an empty text.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "gameplay/tables_text.h"

namespace {
constexpr const char* kReader = "ReadWeaponTable";

bool ReadWeaponRow(TableScanner& in, WeaponRecord& r) {
    in.number(r.icon, "小圖");
    in.text(r.name, "名稱");
    in.number(r.kind, "類別");
    in.number(r.shape, "小圖大小");
    in.number(r.shop, "武器店");
    in.number(r.hpRecovery, "體力恢復");
    in.number(r.mpRecovery, "法力恢復");
    in.number(r.sellPrice, "買");
    in.number(r.buyPrice, "賣");
    in.number(r.levelLimit, "等級限制");
    in.number(r.powerLimit, "功力限制");
    in.number(r.maxAttack, "最大攻擊力");
    in.number(r.minAttack, "最小攻擊力");
    in.number(r.defence, "防禦力");
    in.number(r.weight, "重量");
    in.number(r.accuracy, "命中力");
    in.number(r.speed, "速度");
    in.text(r.message, "訊息");
    in.text(r.extra, "額外資料");
    return in.ok();
}
}  // namespace

bool LoadWeaponTableText(const char* name, const uint8_t* data, size_t size) {
    TableScanner in(name, kReader, data, size);
    // The table as it is being read; it replaces the one in memory only once the whole file read.
    auto draft = std::make_unique<WeaponRecord[]>(kWeaponCapacity);
    std::memcpy(draft.get(), g_weapons, sizeof g_weapons);

    in.skipLine();
    in.skipLine();
    in.skipLine();
    int count = 0;
    in.count(count, kWeaponCapacity, "weapon count");
    for (int i = 0; i < count && in.ok(); ++i) {
        WeaponRecord dropped{};
        ReadWeaponRow(in, i < kWeaponCapacity ? draft[i] : dropped);
    }
    if (!in.ok()) return false;
    in.noteTrailing();

    std::memcpy(g_weapons, draft.get(), sizeof g_weapons);
    g_weaponCount = count < kWeaponCapacity ? count : kWeaponCapacity;
    return true;
}

bool ReadWeaponTable(const char* path) { return ReadTableFile(path, kReader, LoadWeaponTableText); }

bool WriteWeaponTable(const char* path) {
    TableWriter out(path, "WriteWeaponTable");
    int count = out.count(g_weaponCount, kWeaponCapacity, "weapon count");
    out.printf("%s\r\n", "武器資料設定");
    out.printf("%s\r\n", "類別1:0劍 1護甲 2頭戴物 3幸運物 4手戴物  類別2:0佔一格 1佔二格 2佔四格");
    out.printf("%-4s %-20s %-4s %-8s %-6s %-8s %-8s %-8s %-8s %-8s %-8s %-10s %-10s %-6s %-4s %-10s %-4s %-20s %-60s\r\n",
               "小圖", "名稱", "類別", "小圖大小", "武器店", "體力恢復", "法力恢復", "買", "賣", "等級限制", "功力限制",
               "最大攻擊力", "最小攻擊力", "防禦力", "重量", "命中力", "速度", "訊息", "額外資料");
    out.printf("%d\r\n", count);
    for (int i = 0; i < count; ++i) {
        const WeaponRecord& r = g_weapons[i];
        out.printf("%-4d %-20s %-4d %-8d %-6d %-8d %-8d %-8d %-8d %-8d %-8d %-10d %-10d %-6d %-4d %-10d %-4d %-20s %-60s\r\n",
                   r.icon, out.text(r.name, "名稱").c_str(), r.kind, r.shape, r.shop, r.hpRecovery, r.mpRecovery,
                   r.sellPrice, r.buyPrice, r.levelLimit, r.powerLimit, r.maxAttack, r.minAttack, r.defence, r.weight,
                   r.accuracy, r.speed, out.text(r.message, "訊息").c_str(), out.text(r.extra, "額外資料").c_str());
    }
    return out.commit();
}
