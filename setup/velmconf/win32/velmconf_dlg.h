// velmconf's dialog: the display's 16-bit pixel layout, stored for the game.
#pragma once
#include <windows.h>

#include "platform/mfc/afx_dialog.h"
#include "platform/mfc/afx_message_map.h"

class CVelmconfDlg : public CDialog {
public:
    explicit CVelmconfDlg(CWnd* parent = nullptr);

    int m_nColorFormat;  // 0 RGB555, 1 RGB565; -1 until the dialog reads the stored layout
    HICON m_hIcon;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    DECLARE_MESSAGE_MAP()
};

// The box the dialog reports a failed write with (tests replace it).
extern int(WINAPI* g_velmconfMessageBox)(HWND, LPCSTR, LPCSTR, UINT);
