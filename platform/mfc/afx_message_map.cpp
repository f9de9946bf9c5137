// Dispatch through a class's message map.
#include "platform/mfc/afx_message_map.h"

// Walks the table up to its zero-message entry and runs only the first entry that matches, so a
// later duplicate entry never runs; a class without a map gets false.
bool CCmdTarget::DispatchMessageMap(UINT message, UINT commandId, LRESULT& result) {
    for (const AfxMessageMapEntry* entry = GetMessageMap(); entry && entry->message; ++entry) {
        if (entry->message != message) continue;
        if (message == WM_COMMAND && entry->commandId != commandId) continue;
        // A cursor handler's HCURSOR becomes the message result; a plain handler leaves 0.
        if (entry->cursorHandler) {
            result = LRESULT((this->*entry->cursorHandler)());
        } else {
            (this->*entry->handler)();
            result = 0;
        }
        return true;
    }
    return false;
}
