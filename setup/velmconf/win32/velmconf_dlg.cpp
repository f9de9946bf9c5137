// velmconf's dialog.
#include "setup/velmconf/win32/velmconf_dlg.h"

#include "base/settings.h"
#include "platform/mfc/afx_app.h"
#include "resources/velmconf/velmconf_ids.h"
#include "setup/display_settings.h"

// Starts as MessageBoxA. OnOK reports a failed write through this pointer, not through the API
// directly.
int(WINAPI* g_velmconfMessageBox)(HWND, LPCSTR, LPCSTR, UINT) = MessageBoxA;

BEGIN_MESSAGE_MAP(CVelmconfDlg, CDialog)
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
END_MESSAGE_MAP()

CVelmconfDlg::CVelmconfDlg(CWnd* parent) : CDialog(IDD_VELMCONF_DIALOG, parent), m_nColorFormat(-1) {
    // Without an application object, the icon is loaded from the executable's own module instead.
    m_hIcon = AfxGetApp() ? AfxGetApp()->LoadIcon(IDR_VELMCONF_ICON)
                          : LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_VELMCONF_ICON));
}

void CVelmconfDlg::DoDataExchange(CDataExchange* exchange) {
    CDialog::DoDataExchange(exchange);
    // DDX_Radio ties the radio group that starts at IDC_RGB555 to a zero-based index. The first
    // button is 0 and the next is 1. When saving, no checked button gives -1.
    DDX_Radio(exchange, IDC_RGB555, m_nColorFormat);
}

BOOL CVelmconfDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    // The stored layout must be read before UpdateData(FALSE) so that the radio group shows it.
    m_nColorFormat = ReadStoredPixelLayout();
    char stage[256];
    ReadVelmoraSetting("stage", stage, sizeof stage);  // read, as the game's first tool did; unused
    UpdateData(FALSE);
    return TRUE;
}

void CVelmconfDlg::OnOK() {
    CDialog::OnOK();
    UpdateData(TRUE);
    // Only 1 selects the second layout. Any other value, including -1 when no button is checked,
    // is written as 0.
    if (!WriteDisplaySettings(m_nColorFormat == 1 ? 1 : 0, false))
        g_velmconfMessageBox(m_hWnd, "無法寫入顯示設定", "Tesmira設定程式", MB_OK | MB_ICONERROR);
}

void CVelmconfDlg::OnPaint() {
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, WPARAM(dc.m_hDC), 0);
    CRect rect;
    GetClientRect(rect);
    // Centres the icon in the minimised client area. For example, a width of 100 and a 32-pixel
    // icon give (100 - 32 + 1) / 2 = 34.
    const int x = (rect.Width() - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (rect.Height() - GetSystemMetrics(SM_CYICON) + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

// The drag image is the dialog's own icon handle, cast to a cursor.
HCURSOR CVelmconfDlg::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(m_hIcon); }
