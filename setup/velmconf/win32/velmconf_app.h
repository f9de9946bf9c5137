// velmconf's application object: runs the setup dialog once.
#pragma once
#include <windows.h>

#include "platform/mfc/afx_app.h"
#include "platform/mfc/afx_message_map.h"

class CVelmconfApp : public CWinApp {
public:
    BOOL InitInstance() override;
    DECLARE_MESSAGE_MAP()
};
