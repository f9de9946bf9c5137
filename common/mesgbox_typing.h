// The message box's text without its window: paged typing at one character per step, the
// speaker's line, the talking portrait and the advance on a key or click.
#pragma once
#include <cstdint>

constexpr int kMessageTextCapacity = 2000;  // bytes, terminator included
constexpr int kSpeakerNameCapacity = 20;    // bytes, terminator included
constexpr int kMessageLineHeight = 16;
constexpr int kMessageCellWidth = 16;
constexpr int kMessageLinesPerPage = 4;
constexpr int kMessageTypingDelayMs = 20;   // between two typed characters
constexpr int kMessageFastDelayMs = 1;      // while the left button is held on the box

// Draws one character or code of a text for the box. The window supplies one that draws into
// the composition image; tests supply their own.
class MessageTextStepper {
public:
    virtual ~MessageTextStepper() = default;
    // Draws the first character or code of text (NUL-terminated) at (x, y) relative to the box.
    // Sets consumed to the bytes it took and advance to the width of a drawn character (leaves it
    // alone for a code). Returns -1 for a character or a code that draws nothing, 1000 for the
    // line break, or the digit of a portrait code.
    virtual int Step(int x, int y, const char* text, int& consumed, int& advance) = 0;
};

// What one paint of the box asks of its window.
struct MessagePaint {
    bool drawChrome = false;  // draw the frame and the portrait and invalidate the box; no typing
    bool keepTyping = false;  // typing goes on: invalidate the main window so that it repaints
    int portraitFrame = 0;    // when non-zero, the portrait frame to show now (1-based)
};

// What a key or a click on the box asks of its window.
enum class MessageAdvance {
    Stay,     // nothing for the window to do
    NewPage,  // the next page starts: repaint over the old one
    Close,    // hide the box and tell the parent
};

// The state of a box's text. Plain fields: the window and tests read them.
struct MessageTyping {
    // Layout, fixed at creation.
    int originX = 0, originY = 0;  // the first text line
    int charsPerLine = 0;          // in 16-pixel cells

    uint8_t drawn = 0;     // frame and portrait drawn since the last reset
    uint8_t finished = 0;  // the whole text has been typed
    int textLength = 0;    // bytes of text
    int textPos = 0;       // bytes typed so far
    int cursorX = 0, cursorY = 0;
    int delay = kMessageTypingDelayMs;  // ms of process clock between two typing steps
    uint32_t stepClock = 0;             // process clock of the last typing step
    int asking = 0;                     // the yes and no buttons are shown
    int pageFull = 0;                   // four lines typed: waiting for a key or click
    uint8_t talkCounter = 0;            // 0 to 2: the next talking frame is talkCounter + 1
    uint8_t talking = 0;                // the portrait is in a burst of talking frames
    char text[kMessageTextCapacity] = {};
    char speakerName[kSpeakerNameCapacity] = {};

    // Sets the layout and puts the cursor at the text origin.
    void Init(int textX, int textY, int lineCells);

    // Resets the box for a new text (null counts as empty): position, cursor, talk counter, page
    // and speaker name are cleared, the text is copied (at most 1999 bytes, never splitting a
    // two-byte character), the step clock is now, the delay 20 ms and nothing is drawn yet.
    void SetText(const char* newText, uint32_t now);
    // Copies the speaker name (at most 19 bytes, never splitting a character; null counts as
    // empty) and clears page full. Set it after the text, which empties it.
    void SetSpeaker(const char* name);
    // The left button went down on the box: while typing, type at the fast rate.
    void HoldButton();

    // One paint of the box at process clock now with the frame counter tickCount. The first
    // paint after a reset only asks for the frame and portrait; later ones type at most one
    // character or code with stepper, when more than delay ms have passed since the last step,
    // until the page is full or the text finished.
    MessagePaint Paint(uint32_t now, int tickCount, MessageTextStepper& stepper);

    // A key or a left-button release on the box: a full page turns to the next, a box still
    // typing goes back to the normal rate, a release after a held button only restores the
    // rate, a question waits for its buttons; otherwise the box closes.
    MessageAdvance Advance();

    // Ends a question when one of its buttons was clicked: the box closes.
    void EndWithAnswer();

private:
    void TypeOne(int tickCount, MessageTextStepper& stepper, MessagePaint& out);
    void NewLine();
    int Talk(int tickCount);
};
