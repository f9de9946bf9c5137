// The state object that every toolkit window keeps at window long 0: its allocation on WM_CREATE
// with the failure report, its lookup and its release; and the shared class registration.
#pragma once
#include <windows.h>

#include <new>

// Shows the allocation-failure report over the active window: "File%s,Line %d : %hs" with the
// source path, the line and "newpthis!=NULL", captioned "Failed", with the error icon.
void ReportGrStateFailure(const char* file, int line);

// Makes the next count state allocations fail, as an exhausted heap would (0 ends it).
void FailGrStateAllocationsForTest(int count);
// True when an allocation is to fail now (uses up one of the failures set for the test).
bool GrStateAllocationRefused();

// Allocates a value-initialised T for a window being created and stores it at window long 0.
// On failure reports it (file and line of the caller) and returns null: WM_CREATE then returns -1.
template <class T>
T* CreateGrState(HWND wnd, const char* file, int line) {
    T* state = GrStateAllocationRefused() ? nullptr : new (std::nothrow) T();
    if (!state) {
        ReportGrStateFailure(file, line);
        return nullptr;
    }
    SetWindowLongPtrA(wnd, 0, LONG_PTR(state));
    return state;
}
#define GR_CREATE_STATE(T, wnd) CreateGrState<T>((wnd), __FILE__, __LINE__)

// The window's state object, or null before WM_CREATE stored it and after WM_DESTROY.
template <class T>
T* GetGrState(HWND wnd) {
    return reinterpret_cast<T*>(GetWindowLongPtrA(wnd, 0));
}

// Frees the window's state object (with the pictures it owns) and clears window long 0.
template <class T>
void DestroyGrState(HWND wnd) {
    T* state = GetGrState<T>(wnd);
    SetWindowLongPtrA(wnd, 0, 0);
    delete state;
}

// The part every toolkit window procedure shares. WM_CREATE runs create: 0 when it returns true,
// -1 (the window is not made) otherwise. Later messages go to handle with the window's state
// object, and after WM_DESTROY has been handled the object is freed. Without a state object
// (before WM_CREATE, after WM_DESTROY, after a failed creation) messages go to DefWindowProcA.
template <class T>
LRESULT RunGrWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, bool (*create)(HWND, const CREATESTRUCTA&),
                        LRESULT (*handle)(HWND, T&, UINT, WPARAM, LPARAM)) {
    if (msg == WM_CREATE) return create(wnd, *reinterpret_cast<const CREATESTRUCTA*>(lParam)) ? 0 : -1;
    T* state = GetGrState<T>(wnd);
    if (!state) return DefWindowProcA(wnd, msg, wParam, lParam);
    LRESULT result = handle(wnd, *state, msg, wParam, lParam);
    if (msg == WM_DESTROY) DestroyGrState<T>(wnd);
    return result;
}

// Registers a toolkit class: 4 extra window bytes for the state object, no class bytes, no icon,
// background brush or menu, the standard arrow cursor. Returns false when the system refused it.
bool RegisterGrClass(HINSTANCE instance, const char* name, UINT style, WNDPROC proc);
