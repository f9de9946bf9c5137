// The records of the game's data tables and the capacities of the tables that hold them.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int kCharacterCapacity = 20;
constexpr int kMovesPerCharacter = 24;
constexpr int kItemCapacity = 400;
constexpr int kWeaponCapacity = 400;
constexpr int kMonsterCapacity = 200;
constexpr int kMovesPerMonster = 6;
constexpr int kPortraitCapacity = 300;

// One playable character. Saved games store this record raw, so its layout is fixed (224 bytes).
struct CharacterRecord {
    char name[20];          // 名字
    char image[32];         // 圖檔: base name of the character's pictures and animations
    int32_t exp;            // 經驗值
    int32_t levelCost;      // exp轉等級: experience spent per level point
    int32_t level;          // 等級
    int32_t maxLevel;       // 最大等級
    int32_t hpCost;         // exp轉生命值: experience per HP-cap point
    int32_t hp;             // 生命值, current
    int32_t hpCap;          // 生命值上限, current cap
    int32_t maxHp;          // 最大生命值, ceiling of hpCap
    int32_t powerCost;      // exp轉功力
    int32_t power;          // 功力
    int32_t maxPower;       // 最大功力
    int32_t mpCost;         // exp2術法: experience per MP-cap point
    int32_t mp;             // 術法, current
    int32_t mpCap;          // 術法上限, current cap
    int32_t maxMp;          // 最大術法, ceiling of mpCap
    int32_t itemChoice;     // battle item chosen + 1, 0 none
    int32_t attack;         // 攻擊力, base
    int32_t defence;        // 防禦力, base
    int32_t agility;        // 敏捷度, base
    int32_t accuracy;       // 命中力, base
    int32_t resistance;     // 扺抗力
    int32_t target;         // monster targeted by the next action
    int32_t gauge;          // active-time gauge
    int32_t recovery;       // 回復值: base of the gauge limit
    int32_t action;         // move index >= 0, -1 bare attack, -2 weapon attack, -3 rest
    int32_t reserved152;    // cleared on load, otherwise unused
    int32_t partyTarget;    // party member chosen + 1 for a one-member heal
    int32_t attackMax;      // derived values of the party rules
    int32_t attackMin;
    int32_t defenceValue;
    int32_t agilityValue;
    int32_t hitChance;      // percent
    int32_t gaugeLimit;
    int32_t status;         // bits: 2 low HP, 8 down
    int32_t ailments;       // bits 1, 2, 4, 8
    int32_t dodgeCount;     // monster attacks still dodged
    int32_t damagePercent;  // percent of damage taken, 100 normal
    int32_t actionDelay;    // frames to wait after the gauge is full
    int32_t equipment[5];   // equipped weapon index + 1 per weapon kind 0-4, 0 none
};

// One attack move of a character's list (72 bytes).
struct AttackMove {
    char file[20];      // 檔名: animation and sound base name
    char user[10];      // 使用者
    char name[22];      // 魔法名稱
    int32_t icon;       // 小圖示: index in the move icon strip
    int32_t mpCost;     // 魔法修正值
    int32_t minDamage;  // 最小損傷
    int32_t maxDamage;  // 最大損傷
    int32_t type;       // 魔法類別: 0 attack one, 1 attack all, 2 heal self, 3 heal a chosen member, 4 heal all
};

// One item (136 bytes).
struct ItemRecord {
    int32_t icon;        // 圖示
    int32_t kind;        // 種類: 0 restorative, 1 move book, 2 thrown weapon, 3 antidote, 4 upgrade,
                         // 5 special, 6 monster weakener, 7 protector
    int32_t hpValue;     // 體力
    int32_t mpValue;     // 魔法
    int32_t buyPrice;    // 買: the price the shops charge
    int32_t sellPrice;   // 賣: the price the shops pay
    int32_t levelLimit;  // 等級限制
    int32_t powerLimit;  // 功力限制
    int32_t spare;       // not in the file
    char name[20];       // 名稱
    char message[60];    // 訊息
    char extra[20];      // 額外資訊
};

// One weapon (164 bytes). The file's 買 column holds sellPrice and its 賣 column buyPrice.
struct WeaponRecord {
    int32_t icon;        // 小圖
    int32_t kind;        // 類別: 0 sword, 1 armour, 2 headwear, 3 lucky charm, 4 hand-wear
    int32_t shape;       // 小圖大小: grid cells taken, 0 one, 1 two stacked, 2 four
    int32_t hpRecovery;  // 體力恢復
    int32_t mpRecovery;  // 法力恢復
    int32_t buyPrice;    // the price the shops charge (file column 賣)
    int32_t sellPrice;   // the price the shops pay (file column 買)
    int32_t levelLimit;  // 等級限制
    int32_t powerLimit;  // 功力限制
    int32_t minAttack;   // 最小攻擊力, percent
    int32_t maxAttack;   // 最大攻擊力, percent
    int32_t defence;     // 防禦力, percent
    int32_t speed;       // 速度
    int32_t accuracy;    // 命中力
    int32_t weight;      // 重量
    int32_t shop;        // 武器店: weapon-shop number
    char name[20];       // 名稱
    char message[60];    // 訊息
    char extra[20];      // 額外資料
};

// One monster of the table, also the record of a monster in battle (312 bytes).
struct MonsterRecord {
    int32_t id;                             // the table index once loaded
    char name[20];                          // 怪物名稱
    char moveFile[kMovesPerMonster][20];    // 檔案: base name per move
    int32_t moveMinAttack[kMovesPerMonster];  // 最小攻擊力
    int32_t moveMaxAttack[kMovesPerMonster];  // 最大攻擊力
    int32_t moveKind[kMovesPerMonster];       // 攻擊類別
    int32_t moveIsMagic[kMovesPerMonster];    // 是否為魔法
    int32_t moveMpCost[kMovesPerMonster];     // 減少法力
    int32_t reserved264;                    // 0, unused
    int32_t attribute;                      // 屬性: 0 none, 1-4 inflicts ailment bit 1, 2, 4 or 8
    int32_t hp;                             // alive while > 0
    int32_t mp;
    int32_t rewardExp;                      // 可得經驗值
    int32_t rewardMoney;                    // 可得錢
    int32_t rewardItem;                     // 可得物品: item index + 1, 0 none
    int32_t moveCount;                      // 1-6
    int32_t gauge;
    int32_t recovery;                       // 回復值: the gauge limit
    int32_t actionDelay;
    int32_t damagePercent;                  // 100 normal
};

// A speaker or portrait key and the picture that shows it (60 bytes).
struct PortraitEntry {
    char key[20];
    char image[40];
};

static_assert(sizeof(CharacterRecord) == 224, "CharacterRecord is stored raw in saved games");
static_assert(offsetof(CharacterRecord, exp) == 52 && offsetof(CharacterRecord, itemChoice) == 112 &&
                  offsetof(CharacterRecord, reserved152) == 152 && offsetof(CharacterRecord, equipment) == 204,
              "CharacterRecord layout");
static_assert(sizeof(AttackMove) == 72, "AttackMove layout");
static_assert(sizeof(ItemRecord) == 136, "ItemRecord layout");
static_assert(sizeof(WeaponRecord) == 164, "WeaponRecord layout");
static_assert(sizeof(MonsterRecord) == 312 && offsetof(MonsterRecord, reserved264) == 264, "MonsterRecord layout");
static_assert(sizeof(PortraitEntry) == 60, "PortraitEntry layout");
