// The game's script host without its windows: each window call does nothing but the message
// boxes' texts and the windows shown are kept, the yes/no answer is the one set, and data errors
// are counted instead of ending the program. For tests and fuzz
// targets that run scripts against the real world, stage and party rules.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "world/script_game_host.h"

class WindowlessScriptHost final : public GameScriptHost {
public:
    void SetMessagePortrait(int, const char*) override {}
    void SetMessageText(int window, int which, const char* text) override {
        if (which == 0) messageTexts[window] = text;
    }
    void AskYesNo(int) override {}
    int YesNoAnswer() override { return yesNoAnswer; }
    void ShowUserWindow(int window) override { shownWindows.push_back(window); }
    void InvalidateUserWindow(int) override {}
    void MoveCursorToCorner(int) override {}
    void SetShopGoodsCount(int) override {}
    void SetShopGoods(int, int) override {}
    void OpenShop(int) override {}
    void SendMainWindow(unsigned, int, int) override {}
    void FailDataError() override { ++dataErrors; }

    int yesNoAnswer = 0;
    int dataErrors = 0;
    std::map<int, std::string> messageTexts;  // the last text of each message box
    std::vector<int> shownWindows;            // in the order shown
};
