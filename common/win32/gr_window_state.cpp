// The toolkit windows' allocation-failure report, its test seam and the class registration.
#include "common/win32/gr_window_state.h"

#include "common/grcmctrl.h"

namespace {
// The number of coming state allocations to refuse.
int g_failingAllocations = 0;
}  // namespace

void ReportGrStateFailure(const char* file, int line) {
    char text[1100];  // wsprintfA writes at most 1024 characters
    wsprintfA(text, "File%s,Line %d : %hs", file, line, "newpthis!=NULL");
    MessageBoxA(GetActiveWindow(), text, "Failed", MB_OK | MB_ICONERROR);
}

// A negative count counts as 0.
void FailGrStateAllocationsForTest(int count) { g_failingAllocations = count > 0 ? count : 0; }

// Each call uses up one refusal. After a count of 2, the first two calls return true and the third
// returns false.
bool GrStateAllocationRefused() {
    if (g_failingAllocations == 0) return false;
    --g_failingAllocations;
    return true;
}

bool RegisterGrClass(HINSTANCE instance, const char* name, UINT style, WNDPROC proc) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.cbClsExtra = 0;
    // No background brush is set, so default erasing leaves the background to the window
    // procedure.
    wc.cbWndExtra = kGrWindowExtraBytes;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.lpszClassName = name;
    // This returns false when registration fails, for instance when this instance has already
    // registered a class of that name.
    return RegisterClassExA(&wc) != 0;
}
