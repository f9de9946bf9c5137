// The start-up's game windows: which exist, their classes, places, sizes, ids and creation
// records, and the order in which they are made.
#include "gameplay/win32/game_windows.h"

#include "common/grcmctrl.h"
#include "common/mesgbox.h"
#include "common/win32/grcmctrl.h"
#include "common/win32/mesgbox.h"
#include "gameplay/gruser.h"
#include "gameplay/win32/save_window.h"
#include "gameplay/win32/shop_views.h"
#include "gameplay/win32/status_window.h"
#include "gameplay/win32/system_window.h"
#include "gameplay/win32/thing_window.h"
#include "gameplay/win32/title_window.h"
#include "media/error_log.h"
#include "media/video.h"
#include "world/app_globals.h"

// Each handle stays null until its window is made, and stays null for good if making it fails.
HWND g_userWindows[kUserWindowCount] = {};
HWND g_titleWnd = nullptr;
HWND g_menuWnd = nullptr;
HWND g_fightWnd = nullptr;
HWND g_thingWnd = nullptr;
HWND g_statusWnd = nullptr;
HWND g_saveWnd = nullptr;
HWND g_systemWnd = nullptr;
HWND g_menuButtons[4] = {};

namespace {

// The fixed screens and the menu all share this child id.
constexpr int kScreenId = 1000;

// Where a window goes in its parent's client area, and its child id.
struct Placement {
    int x, y, width, height, id;
};

// Makes a hidden child; a failure is reported once and gives null.
HWND CreateChild(HWND parent, HINSTANCE instance, const char* className, const Placement& at, const void* record) {
    HWND wnd = CreateWindowExA(0, className, "", WS_CHILD, at.x, at.y, at.width, at.height, parent,
                               reinterpret_cast<HMENU>(INT_PTR(at.id)), instance, const_cast<void*>(record));
    if (!wnd) LogErrorf("%s create error", className);
    return wnd;
}

// Accepts null, so windows that failed can be passed straight in.
void Hide(HWND wnd) {
    if (wnd) ShowWindow(wnd, SW_HIDE);
}

// The hot spots of the battle: on the four monsters, and on the four party members.
constexpr GrRect kMonsterSpots[4] = {{64, 32, 96, 128}, {96, 0, 128, 96}, {32, 0, 64, 96}, {0, 32, 32, 128}};
constexpr GrRect kPartySpots[4] = {{16, 64, 52, 162}, {84, 64, 114, 162}, {148, 64, 198, 142}, {146, 0, 196, 64}};

struct MessageBoxSpec {
    VIDEO* frame;
    const char* framePicture;
    Placement at;
    // Each frame is loaded from framePicture before the box is made; the record is copied and
    // pointed at the loaded frame.
    GraphicMessageCreateInfo record;  // frame pointer filled in when the box is made
};

// Fixed-width rows so that each fits lstrcpynA into the shop record's picture paths.
constexpr char kShopPictures[3][kGrUserViewPathLength] = {"介面\\book-4.vd", "介面\\book-3.vd", "介面\\book-1.vd"};

struct ScreenSpec {
    // Receives the new window's handle, or null on failure.
    HWND* global;
    const char* className;
    const char* picture;  // the creation parameter, or null
    Placement at;
};

struct MenuButtonSpec {
    const char* picture;
    Placement at;
};
// The ids do not follow the on-screen order: the top button carries 1002 and the third carries
// 1000.
constexpr MenuButtonSpec kMenuButtons[4] = {
    {"介面\\sy-1.vd", {14, 15, 100, 34, 1002}},   // status screen
    {"介面\\sy-2.vd", {14, 55, 100, 34, 1001}},   // save window
    {"介面\\sy-3.vd", {14, 96, 100, 34, 1000}},   // item screen
    {"介面\\sy-4.vd", {14, 137, 100, 34, 1003}},  // system screen
};

}  // namespace

void CreateUserWindows(HWND parent, HINSTANCE instance) {
    // Loaded first, since the battle command bar keeps a pointer to this sheet for its portraits.
    g_portraitSheet.LoadSheet("介面\\warpic-1.vd");

    // Each count matches its spot array, four entries each.
    GrGrpButtonCreateInfo monsters{4, kMonsterSpots};
    GrGrpButtonCreateInfo party{4, kPartySpots};
    g_userWindows[4] = CreateChild(parent, instance, kGrGrpButtonClass, {144, 104, 128, 128, 1}, &monsters);
    g_userWindows[5] = CreateChild(parent, instance, kGrGrpButtonClass, {414, 184, 204, 164, 2}, &party);
    Hide(g_userWindows[4]);
    Hide(g_userWindows[5]);

    // Value-initialised so unused path bytes are zero; lstrcpynA cuts each name to the field and
    // terminates it. The buy and sell views share this one record.
    GrUserViewCreateInfo shop{};
    for (int i = 0; i < 3; ++i) lstrcpynA(shop.pictures[i], kShopPictures[i], kGrUserViewPathLength);
    g_userWindows[7] = CreateChild(parent, instance, kGrUserBuyViewClass, {145, 200, 350, 254, 2}, &shop);
    Hide(g_userWindows[7]);
    g_userWindows[6] = CreateChild(parent, instance, kGrUserSellViewClass, {0, 200, 189, 226, 2}, &shop);
    Hide(g_userWindows[6]);

    const MessageBoxSpec boxes[3] = {
        {&g_messageFrame1, "interface\\mesgbox1.vd", {50, 50, 496, 150, 3}, {0, 54, 112, 70, 0, 0, 24, 1, nullptr}},
        {&g_messageFrame2, "interface\\mesgbox2.vd", {100, 300, 496, 150, 4}, {0, 54, 14, 70, 376, 0, 24, 1, nullptr}},
        {&g_messageFrame3, "interface\\msg.vd", {100, 150, 168, 96, 5}, {0, 0, 24, 24, 0, 0, 8, 0, nullptr}},
    };
    // Every frame is loaded before any box is made, because each box's record points at its frame.
    for (const MessageBoxSpec& box : boxes) box.frame->LoadFile(box.framePicture);
    for (int n = 1; n <= 3; ++n) {
        // A fresh copy for each box, so the constant spec keeps its null frame and box n goes to
        // entry n.
        GraphicMessageCreateInfo record = boxes[n - 1].record;
        record.frame = boxes[n - 1].frame;
        g_userWindows[n] = CreateChild(parent, instance, kGraphicMessageClass, boxes[n - 1].at, &record);
    }
    // Hidden only after all three exist; Hide skips any that failed.
    for (int n = 1; n <= 3; ++n) Hide(g_userWindows[n]);
}

void CreateMenuAndTitleWindows(HINSTANCE instance, HWND parent) {
    g_menuWnd = CreateChild(parent, instance, kGrWindowClass, {100, 100, 128, 186, kScreenId}, "介面\\主選單背景.vd");
    // Without the menu, the title screen and the buttons are not made either.
    if (!g_menuWnd) return;
    g_titleWnd = CreateChild(parent, instance, kGrGAMEENDWindowClass, {0, 0, 640, 480, kScreenId}, nullptr);
    if (!g_titleWnd) return;
    // The buttons are children of the menu window, not of parent.
    for (int i = 0; i < 4; ++i) {
        GrButtonCreateInfo info{};
        info.style = 0;
        // lstrcpynA cuts the name to the field and always terminates it.
        lstrcpynA(info.imageFile, kMenuButtons[i].picture, sizeof info.imageFile);
        g_menuButtons[i] = CreateChild(g_menuWnd, instance, kGrButtonClass, kMenuButtons[i].at, &info);
    }
    // Only the menu is hidden; its buttons are shown, so they appear when the menu is shown.
    Hide(g_menuWnd);
    for (HWND button : g_menuButtons)
        if (button) ShowWindow(button, SW_SHOW);
}

void CreateScreenWindows(HINSTANCE instance, HWND parent) {
    // Only the battle command bar gets a creation parameter: its background picture, which its
    // OnCreate loads. The rest pass null.
    const ScreenSpec screens[] = {
        {&g_fightWnd, "GrFightWindow", "介面\\作戰選單背景.vd", {0, 360, 640, 120, kScreenId}},
        {&g_thingWnd, kGrThingWindowClass, nullptr, {130, 0, 502, 480, kScreenId}},
        {&g_statusWnd, kGrStatusWindowClass, nullptr, {0, 0, 160, 480, kScreenId}},
        {&g_saveWnd, kGrSaveWindowClass, nullptr, {120, 115, 400, 250, kScreenId}},
        {&g_systemWnd, kGrSystemWindowClass, nullptr, {120, 115, 108, 103, kScreenId}},
    };
    // A failure leaves that global null and the loop goes on with the next screen.
    for (const ScreenSpec& screen : screens) {
        *screen.global = CreateChild(parent, instance, screen.className, screen.at, screen.picture);
        Hide(*screen.global);
    }
}

void CreateFixedWindows(HINSTANCE instance, HWND parent) {
    // The screens are made even when the menu or title could not be.
    CreateMenuAndTitleWindows(instance, parent);
    CreateScreenWindows(instance, parent);
}
