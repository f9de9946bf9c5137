// The message box's typing, paging, talking portrait and advance.
#include "common/mesgbox_typing.h"

#include <cstring>

#include "base/big5.h"

namespace {
constexpr int kLineBreakResult = 1000;
constexpr int kCharacterResult = -1;
// The speaker's name opens the text followed by a two-byte separator; the text proper starts
// on the next line.
constexpr int kSpeakerSeparatorBytes = 2;
}  // namespace

void MessageTyping::Init(int textX, int textY, int lineCells) {
    originX = textX;
    originY = textY;
    charsPerLine = lineCells;
    cursorX = originX;
    cursorY = originY;
    asking = 0;
    pageFull = 0;
    drawn = 0;
}

void MessageTyping::SetText(const char* newText, uint32_t now) {
    textLength = 0;
    textPos = 0;
    cursorX = originX;
    cursorY = originY;
    talkCounter = 0;
    speakerName[0] = 0;
    pageFull = 0;
    CopyBig5Field(text, sizeof text, newText ? newText : "");
    textLength = int(std::strlen(text));
    stepClock = now;
    finished = 0;
    delay = kMessageTypingDelayMs;
    drawn = 0;
}

void MessageTyping::SetSpeaker(const char* name) {
    CopyBig5Field(speakerName, sizeof speakerName, name ? name : "");
    pageFull = 0;
}

void MessageTyping::HoldButton() {
    if (!finished) delay = kMessageFastDelayMs;
}

MessagePaint MessageTyping::Paint(uint32_t now, int tickCount, MessageTextStepper& stepper) {
    MessagePaint out;
    if (!drawn) {
        drawn = 1;
        stepClock = now;
        out.drawChrome = true;
        return out;
    }
    if (finished || pageFull) return out;
    if (now - stepClock > uint32_t(delay)) {
        stepClock = now;
        TypeOne(tickCount, stepper, out);
    }
    out.keepTyping = true;
    return out;
}

void MessageTyping::TypeOne(int tickCount, MessageTextStepper& stepper, MessagePaint& out) {
    if (textPos >= textLength) {
        finished = 1;
        return;
    }
    if (speakerName[0] && textPos == int(std::strlen(speakerName)) + kSpeakerSeparatorBytes) NewLine();

    int consumed = 0;
    int advance = 0;  // a code reports no advance
    int result = stepper.Step(cursorX, cursorY, text + textPos, consumed, advance);
    if (result == kCharacterResult) {
        cursorX += advance;
        if (cursorX + kMessageCellWidth >= charsPerLine * kMessageCellWidth + originX) NewLine();
        out.portraitFrame = Talk(tickCount);
    } else if (result == kLineBreakResult) {
        NewLine();
    } else if (result >= 1 && result <= 9) {
        out.portraitFrame = result;  // a portrait code; frame 0 or a non-digit shows nothing
    }
    if ((cursorY - originY) / kMessageLineHeight >= kMessageLinesPerPage) pageFull = 1;

    // At least one byte, never past the end of the text.
    int left = textLength - textPos;
    textPos += consumed < 1 ? 1 : (consumed > left ? left : consumed);
}

void MessageTyping::NewLine() {
    cursorX = originX;
    cursorY += kMessageLineHeight;
}

// The mouth: a burst shows frames talkCounter + 1 on successive characters and ends when the
// counter comes back to 1; between bursts a frame counter that is a multiple of 3 starts one.
int MessageTyping::Talk(int tickCount) {
    if (talking) {
        int frame = talkCounter + 1;
        talkCounter = uint8_t((talkCounter + 1) % 3);
        if (talkCounter == 1) talking = 0;
        return frame;
    }
    if (tickCount % 3 == 0) talking = 1;
    return 0;
}

MessageAdvance MessageTyping::Advance() {
    if (pageFull) {
        pageFull = 0;
        cursorX = originX;
        cursorY = originY;
        drawn = 0;
        return MessageAdvance::NewPage;
    }
    if (!finished || delay == kMessageFastDelayMs) {
        // Still typing: back to the normal rate. Finished while the button was held: its
        // release only restores the rate and the next key or click closes the box.
        delay = kMessageTypingDelayMs;
        return MessageAdvance::Stay;
    }
    if (asking) return MessageAdvance::Stay;
    drawn = 0;
    return MessageAdvance::Close;
}

void MessageTyping::EndWithAnswer() {
    drawn = 0;
    asking = 0;
}
