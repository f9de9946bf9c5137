// Lookups of table records and portraits by name: exact, case-sensitive, first match, within the
// table's count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "gameplay/name_lookups.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "tables_test_support.h"

namespace {

// Writes a name into a fixed char-array field through a pointer to member. The field is zeroed
// first and at most N bytes are copied, so a name of exactly N bytes has no terminator.
template <typename Record, size_t N>
void Name(Record& r, char (Record::*field)[N], const char* name) {
    std::memset(r.*field, 0, N);
    std::memcpy(r.*field, name, std::min(std::strlen(name), N));
}

class NameLookupTest : public TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        // "Potion" appears twice to check that the first match wins, and "potion" differs from it
        // only by case.
        const char* const names[] = {"Potion", "potion", "Potion", "elixir"};
        for (int i = 0; i < 4; ++i) {
            Name(g_items[i], &ItemRecord::name, names[i]);
            Name(g_weapons[i], &WeaponRecord::name, names[i]);
            Name(g_monsters[i], &MonsterRecord::name, names[i]);
            Name(g_characters[i], &CharacterRecord::name, names[i]);
        }
        // Record 3 holds "elixir", but counts of 3 leave it outside every table.
        g_itemCount = g_weaponCount = g_monsterCount = g_characterCount = 3;  // "elixir" lies beyond
    }
};

}  // namespace

TEST_F(NameLookupTest, EveryTableFindsTheFirstExactNameWithinItsCount) {
    // The four lookups share one signature, and each returns a record index or -1.
    int (*const lookups[])(const char*) = {FindItemByName, FindWeaponByName, FindMonsterByName, FindCharacterByName};
    for (auto find : lookups) {
        EXPECT_EQ(find("Potion"), 0);
        EXPECT_EQ(find("potion"), 1);
        EXPECT_EQ(find("POTION"), -1);
        EXPECT_EQ(find("Potio"), -1);
        EXPECT_EQ(find("Potions"), -1);
        EXPECT_EQ(find("elixir"), -1) << "beyond the count";
        EXPECT_EQ(find(""), -1);
        EXPECT_EQ(find(nullptr), -1);
    }
}

TEST_F(NameLookupTest, APortraitIsTheFirstExactKeysPictureOrEmpty) {
    Name(g_portraits[0], &PortraitEntry::key, "hero");
    Name(g_portraits[0], &PortraitEntry::image, "face\\hero.vd");
    Name(g_portraits[1], &PortraitEntry::key, "Hero");
    Name(g_portraits[1], &PortraitEntry::image, "face\\other.vd");
    Name(g_portraits[2], &PortraitEntry::key, "hero");
    Name(g_portraits[2], &PortraitEntry::image, "face\\late.vd");
    // A picture name filling its 40 bytes, ending in a two-byte character.
    Name(g_portraits[3], &PortraitEntry::key, "sage");
    // 38 letters and digits plus one two-byte character fill all 40 bytes, leaving no terminator.
    Name(g_portraits[3], &PortraitEntry::image, "abcdefghijklmnopqrstuvwxyz0123456789AB\xB0\xAA");
    g_portraitCount = 4;

    // The buffer is prefilled so that a miss can be seen writing an empty string; FindPortrait
    // still returns true in that case.
    char picture[64] = "stale";
    EXPECT_TRUE(FindPortrait("hero", picture, sizeof picture));
    EXPECT_STREQ(picture, "face\\hero.vd");
    EXPECT_TRUE(FindPortrait("Hero", picture, sizeof picture));
    EXPECT_STREQ(picture, "face\\other.vd");
    EXPECT_TRUE(FindPortrait("HERO", picture, sizeof picture));
    EXPECT_STREQ(picture, "");
    std::strcpy(picture, "stale");
    EXPECT_TRUE(FindPortrait(nullptr, picture, sizeof picture));
    EXPECT_STREQ(picture, "");

    EXPECT_TRUE(FindPortrait("sage", picture, sizeof picture));
    EXPECT_EQ(std::string(picture).size(), 40u);
    char small[40];
    // Room for 39 characters would split the two-byte character, so the whole character is dropped
    // and 38 remain.
    EXPECT_TRUE(FindPortrait("sage", small, sizeof small));
    EXPECT_EQ(std::string(small), "abcdefghijklmnopqrstuvwxyz0123456789AB") << "cut before the two-byte character";
    char tiny[6];
    EXPECT_TRUE(FindPortrait("hero", tiny, sizeof tiny));
    // Six bytes hold five characters and the terminator.
    EXPECT_STREQ(tiny, "face\\");
}
