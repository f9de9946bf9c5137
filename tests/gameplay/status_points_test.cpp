// The status screen's points: costs and ceilings, the undo after several kinds, the hold of a
// "+" button on a clock, and broken costs.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "gameplay/status_points.h"
#include "gameplay/tables_records.h"

namespace {
// Level and HP cap have room to grow, power is one below its ceiling and MP cap is already at its
// ceiling; the points cost 30, 10, 5 and 1 experience.
CharacterRecord Member(int exp) {
    CharacterRecord m{};
    m.exp = exp;
    m.level = 5, m.maxLevel = 99, m.levelCost = 30;
    m.hp = 80, m.hpCap = 100, m.maxHp = 500, m.hpCost = 10;
    m.power = 7, m.maxPower = 8, m.powerCost = 5;
    m.mp = 3, m.mpCap = 20, m.maxMp = 20, m.mpCost = 1;
    return m;
}
}  // namespace

TEST(StatusPoints, EachPointCostsExperienceUpToItsCeiling) {
    CharacterRecord m = Member(100);
    StatusUndo undo;
    // Three levels cost 90 of 100, leaving 10, less than the 30 a fourth would need.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(TakeStatusPoint(m, kLevelPoint, undo)) << i;
    EXPECT_FALSE(CanTakeStatusPoint(m, kLevelPoint)) << "10 left, a level costs 30";
    EXPECT_FALSE(TakeStatusPoint(m, kLevelPoint, undo));
    EXPECT_EQ(m.level, 8);
    EXPECT_EQ(m.exp, 10);
    EXPECT_EQ(undo.points[kLevelPoint], 3);

    // The HP point spends the last 10 and raises hpCap and hp together by one.
    EXPECT_TRUE(TakeStatusPoint(m, kHpPoint, undo));
    EXPECT_EQ(m.hpCap, 101);
    EXPECT_EQ(m.hp, 81) << "HP rises with its cap";
    EXPECT_EQ(m.exp, 0);

    CharacterRecord rich = Member(1000);
    EXPECT_TRUE(TakeStatusPoint(rich, kPowerPoint, undo));
    EXPECT_FALSE(TakeStatusPoint(rich, kPowerPoint, undo)) << "power at its ceiling";
    EXPECT_FALSE(TakeStatusPoint(rich, kMpPoint, undo)) << "MP cap at its ceiling";
    EXPECT_EQ(rich.exp, 995) << "a value at its ceiling costs nothing";
    EXPECT_EQ(rich.mp, 3);
    // Kinds 4 and -1 are refused without spending.
    EXPECT_FALSE(TakeStatusPoint(rich, 4, undo));
    EXPECT_FALSE(TakeStatusPoint(rich, -1, undo));

    rich.levelCost = -50;
    EXPECT_FALSE(CanTakeStatusPoint(rich, kLevelPoint)) << "a negative cost would make experience";
    rich.hpCost = 0;
    EXPECT_TRUE(TakeStatusPoint(rich, kHpPoint, undo));
    // StatusPointCost still reports the MP price of 1, even though no MP point can be taken.
    EXPECT_EQ(StatusPointCost(rich, kMpPoint), 1);
}

TEST(StatusPoints, UndoGivesBackEveryPointSpent) {
    CharacterRecord m = Member(200);
    StatusUndo undo;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(TakeStatusPoint(m, kLevelPoint, undo));
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(TakeStatusPoint(m, kHpPoint, undo));
    ASSERT_TRUE(TakeStatusPoint(m, kPowerPoint, undo));
    // Three levels at 30, two HP at 10 and one power at 5 spend 115, leaving 85.
    ASSERT_EQ(m.exp, 200 - 90 - 20 - 5);
    // The undo refunds what the recorded counts cost, restores each value and clears the counts,
    // which is why a second undo changes nothing.
    UndoStatusPoints(m, undo);
    const CharacterRecord before = Member(200);
    EXPECT_EQ(m.exp, 200);
    EXPECT_EQ(m.level, before.level);
    EXPECT_EQ(m.hpCap, before.hpCap);
    EXPECT_EQ(m.hp, before.hp);
    EXPECT_EQ(m.power, before.power);
    EXPECT_EQ(m.mpCap, before.mpCap);
    for (int kind = 0; kind < kStatusPointKinds; ++kind) EXPECT_EQ(undo.points[kind], 0);
    UndoStatusPoints(m, undo);
    EXPECT_EQ(m.exp, 200) << "an empty undo changes nothing";

    // Refunds that do not fit stay at the largest experience.
    CharacterRecord huge = Member(INT_MAX - 5);
    StatusUndo big;
    // A million levels at 30 each would refund 30,000,000 onto INT_MAX - 5, far past what an int
    // holds.
    big.points[kLevelPoint] = 1000000;
    UndoStatusPoints(huge, big);
    EXPECT_EQ(huge.exp, INT_MAX);
}

TEST(StatusPoints, HoldStepsOnlyAfterASecondAndAClickEndsIt) {
    struct Case {
        const char* name;
        uint32_t presses[6];  // ms of each press; 0 ends the list
        int steps;
    } cases[] = {
        {"a click's press only starts the hold", {5000}, 0},
        {"repeats within the first second do nothing", {5000, 5033, 5500, 5999}, 0},
        {"from one second on every repeat steps", {5000, 5500, 6000, 6033, 6066}, 3},
        {"across the clock's wrap", {0xFFFFFF00u, 0x300u, 0x400u}, 2},
    };
    // The first press starts the hold; later presses step only once 1000 ms have passed since that
    // start, so 5999 (999 ms) does not, and across the wrap 0x300 is 0x100 + 0x300 = 1024 ms after
    // 0xFFFFFF00 and steps.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatusHold hold;
        int steps = 0;
        for (uint32_t at : c.presses) {
            // A 0 ends each list, so no case can press at time 0.
            if (at == 0) break;
            steps += hold.Press(at);
        }
        EXPECT_EQ(steps, c.steps);
    }
    StatusHold hold;
    hold.Press(1000);
    // After End, the press at 9000 starts a new hold and does not step, although 8000 ms have
    // passed.
    hold.End();
    EXPECT_FALSE(hold.Press(9000)) << "a new hold after the end starts again";
}
