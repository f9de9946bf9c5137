// GraphicMessage, the picture message box: its creation record, its messages and the answer of
// its yes/no question.
#pragma once
#include <cstdint>

class VIDEO;

// Messages to a box (sent with SendMessageA).
constexpr unsigned WM_MSGBOX_SETTEXT = 1025;      // wParam 0: reset and set the text (lParam);
                                                  // wParam 1: set the speaker name (lParam)
constexpr unsigned WM_MSGBOX_SETPORTRAIT = 1026;  // lParam: path of the portrait's .vd file
constexpr unsigned WM_MSGBOX_ASK = 1027;          // show the yes and no buttons
constexpr unsigned WM_MSGBOX_ENDASK = 1028;       // hide them

// The yes and no buttons of a box that asks: GrButton children of style 1.
constexpr int kMessageYesId = 1000;
constexpr int kMessageNoId = 1001;
inline constexpr char kMessageYesPicture[] = "介面\\yes-1.vd";
inline constexpr char kMessageNoPicture[] = "介面\\no-1.vd";
constexpr int kMessageYesX = 100;
constexpr int kMessageNoX = 150;
constexpr int kMessageAnswerButtonSize = 26;

// The creation record of a GraphicMessage, read only while the window is created.
struct GraphicMessageCreateInfo {
    int32_t frameX, frameY;      // where the frame picture is drawn, relative to the box
    int32_t textX, textY;        // origin of the first text line
    int32_t portraitX, portraitY;
    int32_t charsPerLine;        // line width in 16-pixel character cells
    int32_t yesNo;               // non-zero: create the yes and no buttons
    const VIDEO* frame;          // the frame picture, borrowed for the box's whole life
};

// The answer to the last question a box asked: 1 yes, 0 no. Scripts read it.
extern int g_yesNoAnswer;
