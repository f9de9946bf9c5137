// velmconf's application object.
#include "setup/velmconf/win32/velmconf_app.h"

#include "setup/velmconf/win32/velmconf_dlg.h"

BEGIN_MESSAGE_MAP(CVelmconfApp, CWinApp)
ON_COMMAND(ID_HELP, CWinApp::OnHelp)
END_MESSAGE_MAP()

BOOL CVelmconfApp::InitInstance() {
    AfxEnableControlContainer();
    Enable3dControlsStatic();
    CVelmconfDlg dialog;
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;  // no message loop: the program ends with the dialog
}
