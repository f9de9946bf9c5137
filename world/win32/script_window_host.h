// The game's script host with its windows: the message boxes, the buy view and the main window
// are reached through Win32 messages.
#pragma once
#include "world/script_game_host.h"

class Win32ScriptHost final : public GameScriptHost {
public:
    void SetMessagePortrait(int window, const char* picture) override;
    void SetMessageText(int window, int which, const char* text) override;
    void AskYesNo(int window) override;
    int YesNoAnswer() override;
    void ShowUserWindow(int window) override;
    void InvalidateUserWindow(int window) override;
    void MoveCursorToCorner(int window) override;
    void SetShopGoodsCount(int count) override;
    void SetShopGoods(int slot, int index) override;
    void OpenShop(int kind) override;
    void SendMainWindow(unsigned message, int wParam, int lParam) override;
    void FailDataError() override;
};
