// velmconf's application object: runs the setup dialog once.
#pragma once
#include "platform/mfc/afx_app.h"

class CVelmconfApp : public CWinApp {
public:
    BOOL InitInstance() override;
    DECLARE_MESSAGE_MAP()
};
