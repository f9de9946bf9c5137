// Modal dialogs over DialogBoxParam, and the radio-group exchange.
#include "platform/mfc/afx_dialog.h"

#include "platform/mfc/afx_app.h"

// The group is walked from control id to the next WS_GROUP control, numbering only radio buttons.
// Saving sets value to the checked button's index, or -1 when none is checked; loading checks the
// button at value and unchecks the rest. A missing control marks the exchange failed.
void DDX_Radio(CDataExchange* exchange, int id, int& value) {
    HWND control = GetDlgItem(exchange->m_pDlgWnd->m_hWnd, id);
    if (!control) {
        exchange->m_failed = true;
        return;
    }
    if (exchange->m_bSaveAndValidate) value = -1;
    int index = 0;
    do {
        if (SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
            if (exchange->m_bSaveAndValidate) {
                if (SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
            } else {
                SendMessageA(control, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
            }
            ++index;
        }
        control = GetWindow(control, GW_HWNDNEXT);
    } while (control && !(GetWindowLongA(control, GWL_STYLE) & WS_GROUP));
}

INT_PTR CDialog::DoModal() {
    // Without an application object or its instance, the module handle of the program is used.
    HINSTANCE instance = AfxGetApp() ? AfxGetApp()->m_hInstance : GetModuleHandleA(nullptr);
    if (!instance) instance = GetModuleHandleA(nullptr);
    // this travels as lParam and arrives with WM_INITDIALOG.
    return DialogBoxParamA(instance, MAKEINTRESOURCEA(m_nIDTemplate), m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr,
                           DialogProc, reinterpret_cast<LPARAM>(this));
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // The dialog closes only when saving the data succeeds.
    if (UpdateData(TRUE)) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange exchange(this, saveAndValidate);
    DoDataExchange(&exchange);
    return exchange.m_failed ? FALSE : TRUE;
}

INT_PTR CALLBACK CDialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* dialog = reinterpret_cast<CDialog*>(lParam);
        // Messages that come before WM_INITDIALOG find no dialog stored and get default
        // processing.
        SetWindowLongPtrA(window, DWLP_USER, lParam);
        dialog->m_hWnd = window;
        return dialog->OnInitDialog();
    }
    auto* dialog = reinterpret_cast<CDialog*>(GetWindowLongPtrA(window, DWLP_USER));
    if (!dialog) return FALSE;
    INT_PTR handled = dialog->HandleMessage(message, wParam, lParam);
    // The pointer is cleared at WM_NCDESTROY, so later lookups reach no dialog object.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(window, DWLP_USER, 0);
        dialog->m_hWnd = nullptr;
    }
    return handled;
}

INT_PTR CDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // If m_default is set when dispatch ends, FALSE is returned for default processing even though
    // a handler ran.
    m_default = false;
    LRESULT result = 0;
    const UINT command = LOWORD(wParam);
    // OK and Cancel clicks go straight to OnOK and OnCancel, bypassing the message maps.
    if (message == WM_COMMAND && (command == IDOK || command == IDCANCEL) && HIWORD(wParam) == BN_CLICKED) {
        if (command == IDOK)
            OnOK();
        else
            OnCancel();
        return TRUE;
    }
    // F1 help becomes the ID_HELP command, so the dialog's map, then the application's, can handle
    // it.
    if (message == WM_HELP) message = WM_COMMAND, wParam = ID_HELP;
    const UINT id = message == WM_COMMAND ? UINT(LOWORD(wParam)) : 0;
    bool handled = DispatchMessageMap(message, id, result);
    if (!handled && message == WM_COMMAND && AfxGetApp()) handled = AfxGetApp()->DispatchMessageMap(message, id, result);
    if (!handled || m_default) return FALSE;
    // WM_QUERYDRAGICON returns its result directly; any other handled message stores the result in
    // DWLP_MSGRESULT and returns TRUE.
    if (message == WM_QUERYDRAGICON) return INT_PTR(result);
    SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, result);
    return TRUE;
}
