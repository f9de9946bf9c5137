// The message box's typing without a window: rate, wrapping, pages, the speaker's line, the
// talking portrait, the advance and texts that do not fit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/mesgbox_typing.h"

namespace {

// Steps a text the way the text layer does (Big5 pairs 16 wide, single bytes 8 wide, ~N the line
// break, ~E d the portrait digit, other ~ codes three bytes that draw nothing) and records where
// each step was drawn and which byte of the box's text it started at.
class RecordingStepper : public MessageTextStepper {
public:
    struct Call {
        int x, y, offset;
    };
    explicit RecordingStepper(const MessageTyping& box) : box_(box) {}
    std::vector<Call> calls;

    int Step(int x, int y, const char* t, int& consumed, int& advance) override {
        calls.push_back({x, y, int(t - box_.text)});
        EXPECT_GE(t, box_.text);
        EXPECT_LT(t, box_.text + box_.textLength) << "stepped past the text";
        if (t[0] == '~') {
            char letter = t[1];
            if (letter == 'N' || letter == 'n') {
                consumed = 2;
                return 1000;
            }
            consumed = 3;
            if ((letter == 'E' || letter == 'e') && t[2] != 0) return t[2] - '0';
            return -1;
        }
        if (uint8_t(t[0]) >= 0x81 && t[1] != 0) {
            consumed = 2;
            advance = 16;
            return -1;
        }
        consumed = 1;
        advance = 8;
        return -1;
    }

private:
    const MessageTyping& box_;
};

struct Box {
    MessageTyping typing;
    RecordingStepper stepper{typing};
    uint32_t now = 1000;
    int tick = 1;  // not a multiple of 3: the mouth stays shut unless a test says otherwise

    Box(int cpl = 24, const char* text = "") {
        typing.Init(112, 70, cpl);
        typing.SetText(text, now);
    }
    // One paint, the clock moved on by ms first.
    MessagePaint PaintAfter(uint32_t ms) {
        now += ms;
        return typing.Paint(now, tick, stepper);
    }
    // Paints at the normal rate until typing stops (page full or finished); returns the paints.
    void TypeUntilStopped() {
        for (int paints = 0; paints < 10000; ++paints) {
            MessagePaint p = PaintAfter(kMessageTypingDelayMs + 1);
            if (!p.drawChrome && !p.keepTyping) return;
        }
        ADD_FAILURE() << "typing never stopped";
    }
};

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

const std::string kHan = "一";  // a Big5 pair (A4 40)

}  // namespace

TEST(MessageTyping, FirstPaintDrawsChromeAndTypesNothing) {
    Box box(24, "ab");
    MessagePaint p = box.PaintAfter(500);
    EXPECT_TRUE(p.drawChrome);
    EXPECT_FALSE(p.keepTyping);
    EXPECT_TRUE(box.stepper.calls.empty());
    EXPECT_EQ(box.typing.stepClock, box.now);
}

TEST(MessageTyping, TypesOneStepOnlyWhenMoreThanTheDelayPassed) {
    Box box(24, "abc");
    box.PaintAfter(0);
    // Exactly the delay is not enough; one more millisecond is.
    MessagePaint p = box.PaintAfter(kMessageTypingDelayMs);
    EXPECT_TRUE(p.keepTyping);
    EXPECT_EQ(box.stepper.calls.size(), 0u);
    box.PaintAfter(1);
    EXPECT_EQ(box.stepper.calls.size(), 1u);
    // A second paint right away types nothing but keeps the box repainting.
    EXPECT_TRUE(box.PaintAfter(0).keepTyping);
    EXPECT_EQ(box.stepper.calls.size(), 1u);
}

TEST(MessageTyping, EmptyTextFinishesOnTheFirstStepAndTheNextKeyCloses) {
    Box box(24, "");
    box.PaintAfter(0);
    MessagePaint p = box.PaintAfter(21);
    EXPECT_TRUE(p.keepTyping);  // the step that found the end still repaints once
    EXPECT_TRUE(box.typing.finished);
    EXPECT_TRUE(box.stepper.calls.empty());
    EXPECT_FALSE(box.PaintAfter(21).keepTyping);
    EXPECT_EQ(box.typing.Advance(), MessageAdvance::Close);
    EXPECT_EQ(box.typing.drawn, 0);
}

TEST(MessageTyping, LinesWrapBeforeTheLastCellOfTheLine) {
    struct Case {
        const char* name;
        std::string text;
        int perLine;  // characters on the first line
        int width;    // of each character
    } cases[] = {
        {"double-byte", Repeat(kHan, 30), 23, 16},
        {"single-byte", std::string(60, 'a'), 46, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Box box(24, c.text.c_str());
        box.TypeUntilStopped();
        const auto& calls = box.stepper.calls;
        ASSERT_GT(calls.size(), size_t(c.perLine));
        for (int i = 0; i < c.perLine; ++i) {
            EXPECT_EQ(calls[i].x, 112 + i * c.width);
            EXPECT_EQ(calls[i].y, 70);
        }
        EXPECT_EQ(calls[c.perLine].x, 112);
        EXPECT_EQ(calls[c.perLine].y, 86);
    }
}

TEST(MessageTyping, AFullPageWaitsAndTheNextKeyStartsANewPageAtTheOrigin) {
    // Eight characters per line (7 fit): five lines' worth of text.
    Box box(8, Repeat(kHan, 7 * 5).c_str());
    box.TypeUntilStopped();
    EXPECT_TRUE(box.typing.pageFull);
    EXPECT_EQ(box.stepper.calls.size(), 28u);  // the fifth line is not typed on this page
    // The clock alone does not go on.
    EXPECT_FALSE(box.PaintAfter(1000).keepTyping);
    EXPECT_EQ(box.stepper.calls.size(), 28u);

    EXPECT_EQ(box.typing.Advance(), MessageAdvance::NewPage);
    EXPECT_EQ(box.typing.drawn, 0);
    EXPECT_TRUE(box.PaintAfter(0).drawChrome);
    box.PaintAfter(21);
    ASSERT_EQ(box.stepper.calls.size(), 29u);
    EXPECT_EQ(box.stepper.calls[28].x, 112);
    EXPECT_EQ(box.stepper.calls[28].y, 70);
    EXPECT_EQ(box.stepper.calls[28].offset, 28 * 2);
}

TEST(MessageTyping, LineBreakCodeAndPortraitCodes) {
    Box box(24, "a~Nb~E3c~E0d~Ex");
    box.TypeUntilStopped();
    const auto& calls = box.stepper.calls;
    ASSERT_EQ(calls.size(), 8u);
    EXPECT_EQ(calls[2].x, 112);  // "b" after the break
    EXPECT_EQ(calls[2].y, 86);
    EXPECT_EQ(calls[4].x, 120);  // a code does not move the cursor
    EXPECT_TRUE(box.typing.finished);
}

TEST(MessageTyping, PortraitCodeShowsOnlyFramesOneToNine) {
    struct Case {
        const char* text;
        int frame;
    } cases[] = {{"~E3", 3}, {"~E9", 9}, {"~E0", 0}, {"~Ex", 0}, {"~E:", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Box box(24, c.text);
        box.PaintAfter(0);
        EXPECT_EQ(box.PaintAfter(21).portraitFrame, c.frame);
    }
}

TEST(MessageTyping, SpeakerNameAndSeparatorStandOnALineOfTheirOwn) {
    // "甲" speaking, then the full-width colon, then the text proper.
    std::string text = "甲：" + Repeat(kHan, 3);
    Box box(24, text.c_str());
    box.typing.SetSpeaker("甲");
    box.TypeUntilStopped();
    const auto& calls = box.stepper.calls;
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[1].x, 128);
    EXPECT_EQ(calls[1].y, 70);
    EXPECT_EQ(calls[2].offset, 4);  // the break comes before byte 4
    EXPECT_EQ(calls[2].x, 112);
    EXPECT_EQ(calls[2].y, 86);
}

TEST(MessageTyping, NewTextEmptiesTheSpeakerAndNamesAreCut) {
    Box box(24, "x");
    box.typing.SetSpeaker("0123456789012345678901");
    EXPECT_STREQ(box.typing.speakerName, "0123456789012345678");
    // A 19-byte cut that would split a pair keeps the pair out.
    std::string name = std::string(18, 'n') + kHan;
    box.typing.SetSpeaker(name.c_str());
    EXPECT_EQ(std::string(box.typing.speakerName), std::string(18, 'n'));
    box.typing.SetText("y", box.now);
    EXPECT_STREQ(box.typing.speakerName, "");
}

TEST(MessageTyping, HeldButtonTypesFastAndItsReleaseDoesNotClose) {
    Box box(24, "abcd");
    box.PaintAfter(0);
    box.typing.HoldButton();
    box.PaintAfter(2);  // more than 1 ms
    box.PaintAfter(2);
    EXPECT_EQ(box.stepper.calls.size(), 2u);
    // The release while typing restores the normal rate.
    EXPECT_EQ(box.typing.Advance(), MessageAdvance::Stay);
    EXPECT_EQ(box.typing.delay, kMessageTypingDelayMs);
    box.PaintAfter(2);
    EXPECT_EQ(box.stepper.calls.size(), 2u);

    // Held until the text has finished: the release only restores the rate.
    box.typing.HoldButton();
    for (int i = 0; i < 10; ++i) box.PaintAfter(2);
    ASSERT_TRUE(box.typing.finished);
    box.typing.HoldButton();  // a press after the end changes nothing
    EXPECT_EQ(box.typing.delay, kMessageFastDelayMs);
    EXPECT_EQ(box.typing.Advance(), MessageAdvance::Stay);
    EXPECT_EQ(box.typing.Advance(), MessageAdvance::Close);
}

TEST(MessageTyping, AQuestionWaitsForItsButtons) {
    Box box(24, "q");
    box.typing.asking = 1;
    box.TypeUntilStopped();
    ASSERT_TRUE(box.typing.finished);
    EXPECT_EQ(box.typing.Advance(), MessageAdvance::Stay);
    EXPECT_EQ(box.typing.Advance(), MessageAdvance::Stay);
    box.typing.EndWithAnswer();
    EXPECT_EQ(box.typing.asking, 0);
    EXPECT_EQ(box.typing.drawn, 0);
    EXPECT_EQ(box.typing.Advance(), MessageAdvance::Close);
}

TEST(MessageTyping, TalkingFramesFromANewText) {
    // With the frame counter on a multiple of 3 a burst starts whenever none runs: the first
    // burst shows frame 1 and ends, later ones show 2, 3, 1.
    Box box(40, std::string(12, 'a').c_str());
    box.tick = 300;
    box.PaintAfter(0);
    std::vector<int> frames;
    for (int i = 0; i < 12; ++i) frames.push_back(box.PaintAfter(21).portraitFrame);
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 0, 2, 3, 1, 0, 2, 3, 1, 0, 2}));

    // Codes and line breaks do not move the mouth; a counter off the multiple never starts it.
    Box shut(40, "ab~C1c~Nd");
    shut.PaintAfter(0);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(shut.PaintAfter(21).portraitFrame, 0);
}

TEST(MessageTyping, TextsThatDoNotFitAreCutOnACharacterBoundary) {
    struct Case {
        const char* name;
        std::string text;
        int length;  // kept bytes
    } cases[] = {
        {"long single-byte", std::string(2500, 'a'), 1999},
        {"pair across the cut", std::string(1998, 'a') + kHan + "zz", 1998},
        {"pairs up to the cut", Repeat(kHan, 1200), 1998},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Box box(24, c.text.c_str());
        EXPECT_EQ(box.typing.textLength, c.length);
        EXPECT_EQ(box.typing.text[c.length], 0);
    }
}

TEST(MessageTyping, UnfinishedEndingsStopAtTheEndOfTheText) {
    // A stepper that takes more bytes than are left (a "~" code cut by the end of the text, a
    // lone lead byte) never moves the position past the end.
    const std::string texts[] = {"ab~", "ab~C", "ab\xA4", std::string(1998, 'a') + "~C1"};
    for (const std::string& t : texts) {
        SCOPED_TRACE(t.substr(t.size() > 8 ? t.size() - 8 : 0));
        Box box(200, t.c_str());
        for (int i = 0; i < 4000 && !box.typing.finished; ++i) {
            box.PaintAfter(21);
            if (box.typing.pageFull) box.typing.Advance();
        }
        EXPECT_TRUE(box.typing.finished);
        EXPECT_EQ(box.typing.textPos, box.typing.textLength);
    }
}

TEST(MessageTyping, NullTextsCountAsEmpty) {
    Box box(24, "abc");
    box.typing.SetText(nullptr, box.now);
    box.typing.SetSpeaker(nullptr);
    EXPECT_EQ(box.typing.textLength, 0);
    EXPECT_STREQ(box.typing.speakerName, "");
}
