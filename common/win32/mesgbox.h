// GraphicMessage, the picture message box window: its registration, window procedure and state.
#pragma once
#include <windows.h>

#include <cstdint>

#include "common/mesgbox_typing.h"
#include "media/video.h"

inline constexpr char kGraphicMessageClass[] = "GraphicMessage";

// Registers the GraphicMessage class (class style 0x0400); reserved is ignored. Needs the Gr
// classes registered before a box with yes and no buttons is created. Returns false when the
// system refused the class.
bool RegisterGraphicMessage(HINSTANCE instance, int reserved);
void UnregisterGraphicMessage(HINSTANCE instance);
LRESULT CALLBACK GraphicMessageWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The state object of a box.
struct GraphicMessageData {
    int32_t id = 0;                 // the child id
    const VIDEO* frame = nullptr;   // borrowed frame picture
    int32_t frameX = 0, frameY = 0;
    int32_t frameWidth = 0, frameHeight = 0;  // of the frame picture at creation
    VIDEO portrait;                 // owned; its frames are the talking frames
    int32_t portraitX = 0, portraitY = 0;
    int32_t yesNo = 0;              // the box was created with the yes and no buttons
    HWND yesButton = nullptr;
    HWND noButton = nullptr;
    MessageTyping typing;           // text, cursor, pages, delay and the question's state
};
