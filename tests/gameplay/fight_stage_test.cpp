// The battle stage's frames on a clock the tests move: the approach and the ring's turns, the
// floating numbers, the idle poses, the styles and order of the drawn frame, the actions with
// their overlays, sounds and triggers, missing files, and the copy to a surface of another pitch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/interval_clock.h"
#include "battle_test_support.h"
#include "gameplay/battle_shell.h"
#include "gameplay/battle_stage.h"
#include "gameplay/encounters.h"
#include "gameplay/fight_stage.h"
#include "gameplay/party.h"
#include "gameplay/party_status.h"
#include "gameplay/stage_surface.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "media/anim.h"
#include "media/blit_clip.h"
#include "media/error_log.h"
#include "media/sound_device.h"
#include "media/video.h"
#include "tests/media/anim_fixtures.h"
#include "tests/media/media_fixtures.h"
#include "tests/support/test_files.h"
#include "tools/formats/anim_file_writer.h"
#include "world/map_world_sound.h"

namespace {

// The stage reads this through SetProcessClockForTest. Frame() advances it 100 ms per drawn frame,
// so timing depends only on the frame count.
uint32_t g_now = 0;
uint32_t TestClock() { return g_now; }

constexpr uint16_t kBackground = 0x1111;

// A one-colour cell per digit strip cell; pixel (0, 0) is the strip's key.
uint16_t DigitColour(int cell) { return uint16_t(0x2000 + cell * 0x21); }

// The digit strip is 192 x 16, which is twelve cells of 16 pixels. Each cell has its own colour,
// so a test can tell which cell was drawn. The gauge strip is 64 x 8 in one colour.
void WriteDigits() {
    std::vector<uint16_t> px(192 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 192; ++x) px[size_t(y * 192 + x)] = DigitColour(x / 16);
    px[0] = 0x0001;
    WriteTestFile("系統\\num.vd", PlainVd(1, 192, 16, px));
    std::vector<uint16_t> gauge(64 * 8, 0x3003);
    gauge[0] = 0x0001;
    WriteTestFile("系統\\集氣.vd", PlainVd(1, 64, 8, gauge));
}

// An animation of frames 4 x 4 pixels drawn at (x, y), one action of all its frames.
void WriteAnim(const std::string& path, int frames, uint16_t seed, int x, int y) {
    FixtureAnim a;
    a.boundaries = {0, frames};
    for (int i = 0; i < frames; ++i) a.frames.push_back(RawFrame(4, 4, uint16_t(seed + 0x40 * i), x, y));
    WriteTestFile(path, AnimFileBytes(a));
}

std::string PartyPose(int ch, int pose) {
    char p[64];
    std::snprintf(p, sizeof p, "戰鬥人物\\man\\p%02d00%da.A16", ch, pose);
    return p;
}

// A memory surface with rows pitch pixels apart.
class MemorySurface : public StageSurface {
public:
    // Every pixel starts at 0xBEEF. Any write past column 640, in the space between rows, shows up
    // as a changed value there.
    explicit MemorySurface(int pitch) : pitch_(pitch), pixels(size_t(pitch) * 480, 0xBEEF) {}
    PixelPlane Lock(IDirectDrawSurface4*) override {
        ++locks;
        // The plane is 640 x 480 with the pitch in pixels, so the stage must step rows by the
        // pitch and not by the width.
        return PixelPlane{pixels.data(), 640, 480, pitch_};
    }
    void Unlock(IDirectDrawSurface4*) override { ++unlocks; }
    int pitch_;
    std::vector<uint16_t> pixels;
    int locks = 0, unlocks = 0;
};

class FightStageTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        UseLayout(1);
        g_now = 1000;
        SetProcessClockForTest(TestClock);
        WriteDigits();
        background_.Create(640, 480);
        background_.FillRect(0, 0, 640, 480, kBackground);
    }
    void TearDown() override {
        // The fake clock is detached before the stage is destroyed, and the base fixture tears
        // down last.
        SetProcessClockForTest(nullptr);
        fightStage_.reset();
        BattleTest::TearDown();
    }

    // Characters 0 .. n-1 in the party, their idle poses on disk; monsters 0 .. m-1 with their
    // idle animations; the stage loaded as a battle starts.
    FightStage& Start(int members, int monsters) {
        g_partySize = members;
        for (int i = 0; i < members; ++i) {
            g_partyOrder[i] = i;
            g_partyRecords[i].hp = g_partyRecords[i].hpCap = 100;
            // Poses 4, 6 and 7 are written for each member, so every idle pose the status test
            // expects exists on disk.
            for (int pose : {4, 6, 7}) WriteAnim(PartyPose(i, pose), 2, uint16_t(0x4000 + 0x400 * i + pose), 100, 300);
        }
        g_battleMonsterCount = monsters;
        for (int m = 0; m < monsters; ++m) {
            std::snprintf(g_battleMonsters[m].moveFile[0], 20, "mon%d", m);
            g_battleMonsters[m].moveCount = 1;
            WriteAnim("戰鬥人物\\moster\\mon" + std::to_string(m) + ".A16", 2, uint16_t(0x6000 + 0x400 * m), 300, 100);
        }
        fightStage_ = std::make_unique<FightStage>();
        FightStage& s = *fightStage_;
        s.SetSoundOutput(&sound_);
        s.ResetSelection();
        int list[4] = {0, 1, 2, 3};
        s.LoadMonsterAnims(list, monsters);
        s.LoadPartyAnims(list, members);
        s.SetMode(STAGE_IDLE, 0);
        return s;
    }
    StageStatus Frame() {
        g_now += 100;
        return fightStage_->Draw(nullptr, background_);
    }
    uint16_t At(int x, int y) const { return fightStage_->Scene()[size_t(y * 640 + x)]; }

    VIDEO background_;
    std::unique_ptr<FightStage> fightStage_;
};

TEST_F(FightStageTest, ApproachTurnsTheRingOncePerFiveFramesAndStepsForSeventeen) {
    struct Case {
        int targetPosition, turnFrames;
    } cases[] = {{0, 0}, {3, 5}, {2, 10}, {1, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.targetPosition);
        FightStage& s = Start(1, 4);
        // target is the monster at the given ring position. The loop records the first frame that
        // monster stands in front.
        const int target = s.RingAt(c.targetPosition);
        s.Approach(0, target);
        int inFront = c.targetPosition == 0 ? 0 : -1, ready = -1;
        for (int frame = 1; frame <= 20 && ready < 0; ++frame) {
            StageStatus st = Frame();
            if (inFront < 0 && s.RingAt(0) == target) inFront = frame;
            if (st.ready) ready = frame;
        }
        EXPECT_EQ(inFront, c.turnFrames);
        // Whatever the turn costs, the member's approach is ready on frame 17 after 16 steps.
        // Turning 1, 2 or 3 places takes 5, 10 or 15 frames.
        EXPECT_EQ(ready, 17);
        EXPECT_EQ(s.StepCount(), 16);
    }
}

TEST_F(FightStageTest, TurningMonstersAndTheSteppingMemberMoveAlongTheirTables) {
    FightStage& s = Start(2, 4);
    s.Approach(1, s.RingAt(3));
    Frame();
    Frame();  // ring step 2, member step 1 (the first frame wraps 16 to 0)
    ASSERT_EQ(s.RingStep(), 2);
    ASSERT_EQ(s.StepCount(), 1);
    // Monster at position 3 stands at (-64, 0) + 2 x (16, 0); its frame lies at (300, 100).
    const int mx = 300 - 64 + 32, my = 100;
    EXPECT_NE(At(mx + 2, my + 2), kBackground);
    EXPECT_EQ(At(mx + 2 - 32, my + 2), kBackground);
    // Member 1 at (96, 48) + (-6, -3); member 0 stays at (32, 48). Frames at (100, 300).
    EXPECT_NE(At(100 + 90 + 2, 300 + 45 + 2), kBackground);
    EXPECT_EQ(At(100 + 96 + 2, 300 + 48 + 2), kBackground);
    EXPECT_NE(At(100 + 32 + 2, 300 + 48 + 2), kBackground);
}

TEST_F(FightStageTest, NumbersRiseSixtyFourPixelsOverSixtyFiveFramesThenClear) {
    FightStage& s = Start(2, 1);
    s.ShowNumbers(1, 7, 0, -35, 2);
    // Monster 0 in front: first digit at 224 - 12; party slot 1, line 2: (96 + 400 + 8, 48 + 216 + 16).
    for (int frame = 1; frame <= 65; ++frame) {
        Frame();
        const int rise = frame - 1;
        // The numbers rise one pixel per frame, so at frame 65 they are 64 pixels up. After that
        // the stored numbers are zero and the next frame draws none.
        if (frame == 1 || frame == 30 || frame == 65) {
            SCOPED_TRACE(frame);
            EXPECT_EQ(At(212 + 8, 152 - rise + 8), DigitColour(2 + 5));
            EXPECT_EQ(At(200 + 8, 152 - rise + 8), DigitColour(2 + 3));
            EXPECT_EQ(At(188 + 8, 152 - rise + 8), DigitColour(1));
            EXPECT_EQ(At(176 + 8, 152 - rise + 8), kBackground);
            EXPECT_EQ(At(492 + 8, 280 - rise + 8), DigitColour(2 + 7));
            EXPECT_EQ(At(480 + 8, 280 - rise + 8), DigitColour(0));
        }
    }
    EXPECT_EQ(s.MonsterNumber(0), 0);
    EXPECT_EQ(s.PartyNumber(1, 2), 0);
    Frame();
    EXPECT_EQ(At(212 + 8, 152 - 64 + 8), kBackground);

    // A value of 0 draws nothing, not even a sign cell.
    s.ShowNumbers(-1, 0, 0, 0, 0);  // a 0 is not drawn
    Frame();
    EXPECT_EQ(At(212 + 8, 152 + 8), kBackground);
    EXPECT_EQ(At(200 + 8, 152 + 8), kBackground);

    s.ShowNumbers(-1, 0, 0, -35, 0);
    Frame();
    EXPECT_EQ(At(212 + 8, 152 + 8), DigitColour(2 + 5));
    s.MarkMonsterDown(0);  // its number is drawn with it, so no more
    Frame();
    EXPECT_EQ(At(212 + 8, 152 - 1 + 8), kBackground);
    EXPECT_EQ(At(200 + 8, 152 - 1 + 8), kBackground);
}

TEST_F(FightStageTest, IdlePoseFollowsTheMembersStatus) {
    struct Case {
        int status, pose, hold;
    } cases[] = {{0, 4, 0}, {STATUS_LOW_HP, 6, 1}, {STATUS_LOW_HP | STATUS_DOWN, 7, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        g_partyRecords[0].status = c.status;
        FightStage& s = Start(1, 1);
        EXPECT_EQ(std::string(s.PartyAnim(0).GetPath()), PartyPose(0, c.pose));
        EXPECT_EQ(s.PartyHold(0), c.hold);
    }
}

TEST_F(FightStageTest, IdleFrameDrawsEachAnimationInItsStyleOverTheBackground) {
    FightStage& s = Start(3, 3);
    s.SelectTargetAt(1);
    s.SetCurrentMember(2);
    g_partyRecords[1].ailments = AILMENT_FRENZY;
    g_partyRecords[0].gauge = 30, g_partyRecords[0].gaugeLimit = 60;
    Frame();

    std::vector<uint16_t> expected(640 * 480, kBackground);
    // The expected frame is built the stage's own way. Monsters are drawn back to front, and only
    // the selected ring position 1 is in normal style. Then members are drawn from 2 to 0: the
    // current member 2 normal, frenzied member 1 white, and member 0 half.
    for (int k : {1, 2, 0}) {  // ring order, the front last
        int m = s.RingAt(k);
        StagePoint at = RingPlace(k, 0);
        s.MonsterAnim(m).DrawStyled(expected.data(), m == s.RingAt(1) ? STYLE_NORMAL : STYLE_HALF, at.x, at.y);
    }
    const int styles[3] = {STYLE_HALF, STYLE_WHITE, STYLE_NORMAL};
    for (int i = 2; i >= 0; --i)
        s.PartyAnim(i).DrawStyled(expected.data(), styles[i], kPartyPositions[i].x, kPartyPositions[i].y);
    // A gauge of 30 out of 60 fills 32 of the strip's 64 pixels.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 32; ++x) expected[size_t((48 + 280 + y) * 640 + 32 + 400 + x)] = 0x3003;  // half the gauge
    expected[size_t((48 + 280) * 640 + 32 + 400)] = kBackground;  // the strip's key pixel
    size_t first = 0;
    while (first < expected.size() && s.Scene()[first] == expected[first]) ++first;
    EXPECT_EQ(first, expected.size()) << "first difference at (" << first % 640 << ", " << first / 640 << ")";
}

TEST_F(FightStageTest, MemberMoveWithOverlayPlaysItsSoundAndReportsBothAnimations) {
    FightStage& s = Start(1, 1);
    std::snprintf(g_attackMoves[0][2].file, 20, "slash");
    WriteAnim("戰鬥人物\\man\\slash.A16", 3, 0x5000, 100, 300);
    WriteAnim("戰鬥人物\\man\\slash.ma", 6, 0x5800, 0, 0);
    g_soundOn = 1;
    s.Approach(0, 0);
    while (!Frame().ready) {
    }
    sound_.calls.clear();
    s.StartMemberAction(0, 2);
    ASSERT_TRUE(s.HasMemberOverlay());
    // The sound is opened and its volume set when the action starts. It is only started once the
    // mode switches to the member action.
    EXPECT_EQ(sound_.calls, (std::vector<std::string>{"open soundmp3\\fight\\slash.mp3", "volume 7 " + std::to_string(g_effectVolume)}));
    s.SetMode(STAGE_MEMBER_ACTION, 0);
    EXPECT_EQ(sound_.calls.back(), "start 7 0");
    // The trigger goes on the overlay, 4 frames before its end.
    int animDone = 0, overlayDone = 0;
    for (int frame = 1; frame <= 10 && !overlayDone; ++frame) {
        StageStatus st = Frame();
        EXPECT_TRUE(st.ready && st.anims[STAGE_MONSTER_ANIM].done && st.anims[STAGE_MONSTER_OVERLAY].done);
        if (!animDone && st.anims[STAGE_MEMBER_ANIM].done) animDone = frame;
        if (st.anims[STAGE_MEMBER_OVERLAY].done) overlayDone = frame;
    }
    // A step shows the first frame; the one after the last frame reports the end.
    EXPECT_EQ(animDone, 4);
    EXPECT_EQ(overlayDone, 7);

    // Back to idle closes the member's sound and loads the idle pose.
    s.SetMode(STAGE_IDLE, 0);
    EXPECT_EQ(sound_.calls.back(), "close 7 0");
    EXPECT_EQ(std::string(s.PartyAnim(0).GetPath()), PartyPose(0, 4));
    EXPECT_EQ(s.Actor(), 4);
}

TEST_F(FightStageTest, MonsterMoveLogsItsSoundAndShakesTheMemberNearItsEnd) {
    FightStage& s = Start(1, 1);
    std::snprintf(g_battleMonsters[0].moveFile[1], 20, "bite");
    g_battleMonsters[0].moveCount = 2;
    WriteAnim("戰鬥人物\\moster\\bite.A16", 6, 0x7000, 300, 100);
    s.Approach(0, 0);
    while (!Frame().ready) {
    }
    s.SetMode(STAGE_MONSTER_ACTION, 1);
    EXPECT_EQ(s.GetMonsterMove(), 1);
    EXPECT_EQ(std::string(s.MonsterAnim(0).GetPath()), "戰鬥人物\\moster\\bite.A16");
    int done = 0, shook = 0;
    for (int frame = 1; frame <= 10 && !done; ++frame) {
        StageStatus st = Frame();
        // Frame 3 shows the move's second frame, four before the end of six, and the member starts
        // to shake there. The move ends on frame 7.
        if (!shook && s.PartyAnim(0).GetBob()) shook = frame;
        if (st.anims[STAGE_MONSTER_ANIM].done) done = frame;
        EXPECT_TRUE(st.anims[STAGE_MONSTER_OVERLAY].done);  // no overlay file
    }
    EXPECT_EQ(done, 7);
    EXPECT_EQ(shook, 3);  // frame 2 of 6 is 4 frames before the end
    CloseErrorLog();
    // The log names the monster move's sound path under soundmp3\moster.
    EXPECT_NE(ReadTestText("error.log").find("soundmp3\\moster\\bite.mp3"), std::string::npos);
}

TEST_F(FightStageTest, MissingMoveFilesAreReportedOnceAndTheActionStillEnds) {
    FightStage& s = Start(1, 1);
    std::snprintf(g_attackMoves[0][0].file, 20, "absent");
    for (int round = 0; round < 2; ++round) {
        s.Approach(0, 0);
        while (!Frame().ready) {
        }
        // With sound_.next at 0 the sound open also fails, so all three files of the move are
        // missing.
        sound_.next = 0;  // the sound file does not open either
        s.StartMemberAction(0, 0);
        EXPECT_FALSE(s.HasMemberOverlay());
        s.SetMode(STAGE_MEMBER_ACTION, 0);
        bool done = false;
        for (int frame = 0; frame < 5 && !done; ++frame) done = Frame().anims[STAGE_MEMBER_ANIM].done;
        EXPECT_TRUE(done);
        s.SetMode(STAGE_IDLE, 0);
    }
    CloseErrorLog();
    std::string log = ReadTestText("error.log");
    // Each missing path appears once in the log, though both rounds tried to open it.
    for (const char* name : {"戰鬥人物\\man\\absent.A16", "戰鬥人物\\man\\absent.ma", "soundmp3\\fight\\absent.mp3"}) {
        size_t first = log.find(name);
        EXPECT_NE(first, std::string::npos) << name;
        EXPECT_EQ(log.find(name, first + 1), std::string::npos) << name;
    }
}

TEST_F(FightStageTest, FrameReachesASurfaceOfAnotherPitchRowByRow) {
    FightStage& s = Start(2, 2);
    MemorySurface surface(700);
    s.SetSurface(&surface);
    // A number is shown before the draw, so the copied frame includes the floating digits.
    s.ShowNumbers(0, -12, 1, 99, 0);
    g_now += 100;
    s.Draw(reinterpret_cast<IDirectDrawSurface4*>(&surface), background_);
    // One draw takes exactly one lock and one unlock of the surface.
    EXPECT_EQ(surface.locks, 1);
    EXPECT_EQ(surface.unlocks, 1);
    for (int y = 0; y < 480; ++y) {
        ASSERT_TRUE(std::equal(s.Scene().begin() + y * 640, s.Scene().begin() + (y + 1) * 640,
                               surface.pixels.begin() + y * 700))
            << "row " << y;
        // Column 640 lies in the gap before the next row, and it must keep its 0xBEEF.
        ASSERT_EQ(surface.pixels[size_t(y * 700 + 640)], 0xBEEF) << "row " << y;
    }
}

TEST(GaugeLength, ScalesAMembersOrAMonstersGaugeToSixtyFourPixelsWithinTheStrip) {
    g_partySize = 1;
    g_battleMonsterCount = 1;
    struct Case {
        int gauge, limit, width;  // the limit: a member's gaugeLimit, a monster's recovery
    } cases[] = {{30, 60, 32}, {60, 60, 64}, {90, 60, 64}, {-5, 60, 0}, {10, 0, 0}};
    for (const Case& c : cases) {
        g_partyRecords[0].gauge = g_battleMonsters[0].gauge = c.gauge;
        g_partyRecords[0].gaugeLimit = g_battleMonsters[0].recovery = c.limit;
        EXPECT_EQ(PartyGaugeLength(0), c.width) << c.gauge << "/" << c.limit;
        EXPECT_EQ(MonsterGaugeLength(0), c.width) << c.gauge << "/" << c.limit;
    }
    // Indices outside the party or the monster group, including -1, give 0.
    EXPECT_EQ(PartyGaugeLength(1), 0);
    EXPECT_EQ(MonsterGaugeLength(1), 0) << "outside the group";
    EXPECT_EQ(MonsterGaugeLength(-1), 0);
    // This is a plain TEST without the fixture, so the globals it changed are put back by hand.
    g_partySize = 0;
    g_battleMonsterCount = 0;
    std::memset(g_battleMonsters, 0, sizeof g_battleMonsters);
}

}  // namespace
