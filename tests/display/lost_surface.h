// A DirectDraw surface that reports itself lost until it is restored: it hands every call to the
// real surface it wraps, except that Blt, BltFast, GetDC, IsLost and Lock answer
// DDERR_SURFACELOST while lost, and Restore ends the loss and counts the restorations.
#pragma once
#include <windows.h>

#include <ddraw.h>

// Every call except Restore and the five guarded ones goes straight to real with its arguments
// unchanged. Only Blt and BltFast translate a surface argument, through Unwrap. AddRef and Release
// never touch a count, so the wrapper lives exactly as long as the C++ object and takes no
// reference on real.
class LostSurface : public IDirectDrawSurface4 {
public:
    // Registers itself in the first empty slot of the four-entry table, so that other wrappers'
    // Blt and BltFast can see through it. When all four slots are taken, Slot answers 3 and this
    // wrapper replaces the one there.
    explicit LostSurface(IDirectDrawSurface4* wrapped) : real(wrapped) { Wrappers()[Slot(nullptr)] = this; }
    // Clears the slot this wrapper holds. If this wrapper is no longer found in the table, Slot
    // answers 3, and slot 3 is cleared whatever it holds.
    ~LostSurface() { Wrappers()[Slot(this)] = nullptr; }
    LostSurface(const LostSurface&) = delete;
    LostSurface& operator=(const LostSurface&) = delete;
    // Not released by the destructor, and dereferenced by every forwarded call, so it must outlive
    // the wrapper.
    IDirectDrawSurface4* real;
    // Starts true, so the first call to any of the five guarded methods fails until Restore.
    // Nothing in this class sets it back to true.
    bool lost = true;
    // Raised before the real Restore runs, so it counts calls the real surface fails as well.
    int restores = 0;

    // Answered by the real surface, so an interface obtained this way belongs to it and does not
    // pass through the lost state.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override { return real->QueryInterface(riid, ppvObject); }
    // A fixed answer with no counting: a caller's AddRef and Release pairs leave the wrapper's
    // life unchanged.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE AddAttachedSurface(LPDIRECTDRAWSURFACE4 lpDDSAttachedSurface) override { return real->AddAttachedSurface(lpDDSAttachedSurface); }
    HRESULT STDMETHODCALLTYPE AddOverlayDirtyRect(LPRECT lpRect) override { return real->AddOverlayDirtyRect(lpRect); }
    // Only this wrapper's flag decides. A wrapped source that is itself lost is still unwrapped
    // and used, because Unwrap reads real and ignores lost.
    HRESULT STDMETHODCALLTYPE Blt(LPRECT lpDestRect, LPDIRECTDRAWSURFACE4 lpDDSrcSurface, LPRECT lpSrcRect, DWORD dwFlags, LPDDBLTFX lpDDBltFx) override { return lost ? DDERR_SURFACELOST : real->Blt(lpDestRect, Unwrap(lpDDSrcSurface), lpSrcRect, dwFlags, lpDDBltFx); }
    HRESULT STDMETHODCALLTYPE BltBatch(LPDDBLTBATCH lpDDBltBatch, DWORD dwCount, DWORD dwFlags) override { return real->BltBatch(lpDDBltBatch, dwCount, dwFlags); }
    // Same rule as Blt: this surface's flag is checked first, then the source is swapped for the
    // surface underneath.
    HRESULT STDMETHODCALLTYPE BltFast(DWORD dwX, DWORD dwY, LPDIRECTDRAWSURFACE4 lpDDSrcSurface, LPRECT lpSrcRect, DWORD dwTrans) override { return lost ? DDERR_SURFACELOST : real->BltFast(dwX, dwY, Unwrap(lpDDSrcSurface), lpSrcRect, dwTrans); }
    HRESULT STDMETHODCALLTYPE DeleteAttachedSurface(DWORD dwFlags, LPDIRECTDRAWSURFACE4 lpDDSAttachedSurface) override { return real->DeleteAttachedSurface(dwFlags, lpDDSAttachedSurface); }
    HRESULT STDMETHODCALLTYPE EnumAttachedSurfaces(LPVOID lpContext, LPDDENUMSURFACESCALLBACK2 lpEnumSurfacesCallback) override { return real->EnumAttachedSurfaces(lpContext, lpEnumSurfacesCallback); }
    HRESULT STDMETHODCALLTYPE EnumOverlayZOrders(DWORD dwFlags, LPVOID lpContext, LPDDENUMSURFACESCALLBACK2 lpfnCallback) override { return real->EnumOverlayZOrders(dwFlags, lpContext, lpfnCallback); }
    HRESULT STDMETHODCALLTYPE Flip(LPDIRECTDRAWSURFACE4 lpDDSurfaceTargetOverride, DWORD dwFlags) override { return real->Flip(lpDDSurfaceTargetOverride, dwFlags); }
    HRESULT STDMETHODCALLTYPE GetAttachedSurface(LPDDSCAPS2 lpDDSCaps, LPDIRECTDRAWSURFACE4 *lplpDDAttachedSurface) override { return real->GetAttachedSurface(lpDDSCaps, lplpDDAttachedSurface); }
    HRESULT STDMETHODCALLTYPE GetBltStatus(DWORD dwFlags) override { return real->GetBltStatus(dwFlags); }
    HRESULT STDMETHODCALLTYPE GetCaps(LPDDSCAPS2 lpDDSCaps) override { return real->GetCaps(lpDDSCaps); }
    HRESULT STDMETHODCALLTYPE GetClipper(LPDIRECTDRAWCLIPPER *lplpDDClipper) override { return real->GetClipper(lplpDDClipper); }
    HRESULT STDMETHODCALLTYPE GetColorKey(DWORD dwFlags, LPDDCOLORKEY lpDDColorKey) override { return real->GetColorKey(dwFlags, lpDDColorKey); }
    // While lost, *lphDC is not written by the wrapper. ReleaseDC is forwarded in either state.
    HRESULT STDMETHODCALLTYPE GetDC(HDC *lphDC) override { return lost ? DDERR_SURFACELOST : real->GetDC(lphDC); }
    HRESULT STDMETHODCALLTYPE GetFlipStatus(DWORD dwFlags) override { return real->GetFlipStatus(dwFlags); }
    HRESULT STDMETHODCALLTYPE GetOverlayPosition(LPLONG lplX, LPLONG lplY) override { return real->GetOverlayPosition(lplX, lplY); }
    HRESULT STDMETHODCALLTYPE GetPalette(LPDIRECTDRAWPALETTE *lplpDDPalette) override { return real->GetPalette(lplpDDPalette); }
    HRESULT STDMETHODCALLTYPE GetPixelFormat(LPDDPIXELFORMAT lpDDPixelFormat) override { return real->GetPixelFormat(lpDDPixelFormat); }
    HRESULT STDMETHODCALLTYPE GetSurfaceDesc(LPDDSURFACEDESC2 lpDDSurfaceDesc) override { return real->GetSurfaceDesc(lpDDSurfaceDesc); }
    HRESULT STDMETHODCALLTYPE Initialize(LPDIRECTDRAW lpDD, LPDDSURFACEDESC2 lpDDSurfaceDesc) override { return real->Initialize(lpDD, lpDDSurfaceDesc); }
    // After Restore the answer comes from the real surface, so a real loss still shows through.
    HRESULT STDMETHODCALLTYPE IsLost() override { return lost ? DDERR_SURFACELOST : real->IsLost(); }
    // While lost, the description is left as the caller passed it and nothing is locked. Unlock is
    // forwarded regardless.
    HRESULT STDMETHODCALLTYPE Lock(LPRECT lpDestRect, LPDDSURFACEDESC2 lpDDSurfaceDesc, DWORD dwFlags, HANDLE hEvent) override { return lost ? DDERR_SURFACELOST : real->Lock(lpDestRect, lpDDSurfaceDesc, dwFlags, hEvent); }
    HRESULT STDMETHODCALLTYPE ReleaseDC(HDC hDC) override { return real->ReleaseDC(hDC); }
    // Flag and count change before the call, so a Restore the real surface refuses still ends the
    // simulated loss. The real result is returned unchanged.
    HRESULT STDMETHODCALLTYPE Restore() override { ++restores; lost = false; return real->Restore(); }
    HRESULT STDMETHODCALLTYPE SetClipper(LPDIRECTDRAWCLIPPER lpDDClipper) override { return real->SetClipper(lpDDClipper); }
    HRESULT STDMETHODCALLTYPE SetColorKey(DWORD dwFlags, LPDDCOLORKEY lpDDColorKey) override { return real->SetColorKey(dwFlags, lpDDColorKey); }
    HRESULT STDMETHODCALLTYPE SetOverlayPosition(LONG lX, LONG lY) override { return real->SetOverlayPosition(lX, lY); }
    HRESULT STDMETHODCALLTYPE SetPalette(LPDIRECTDRAWPALETTE lpDDPalette) override { return real->SetPalette(lpDDPalette); }
    HRESULT STDMETHODCALLTYPE Unlock(LPRECT lpSurfaceData) override { return real->Unlock(lpSurfaceData); }
    HRESULT STDMETHODCALLTYPE UpdateOverlay(LPRECT lpSrcRect, LPDIRECTDRAWSURFACE4 lpDDDestSurface, LPRECT lpDestRect, DWORD dwFlags, LPDDOVERLAYFX lpDDOverlayFx) override { return real->UpdateOverlay(lpSrcRect, lpDDDestSurface, lpDestRect, dwFlags, lpDDOverlayFx); }
    HRESULT STDMETHODCALLTYPE UpdateOverlayDisplay(DWORD dwFlags) override { return real->UpdateOverlayDisplay(dwFlags); }
    HRESULT STDMETHODCALLTYPE UpdateOverlayZOrder(DWORD dwFlags, LPDIRECTDRAWSURFACE4 lpDDSReference) override { return real->UpdateOverlayZOrder(dwFlags, lpDDSReference); }
    HRESULT STDMETHODCALLTYPE GetDDInterface(LPVOID *lplpDD) override { return real->GetDDInterface(lplpDD); }
    HRESULT STDMETHODCALLTYPE PageLock(DWORD dwFlags) override { return real->PageLock(dwFlags); }
    HRESULT STDMETHODCALLTYPE PageUnlock(DWORD dwFlags) override { return real->PageUnlock(dwFlags); }
    HRESULT STDMETHODCALLTYPE SetSurfaceDesc(LPDDSURFACEDESC2 lpDDSD, DWORD dwFlags) override { return real->SetSurfaceDesc(lpDDSD, dwFlags); }
    HRESULT STDMETHODCALLTYPE SetPrivateData(REFGUID tag, LPVOID pData, DWORD cbSize, DWORD dwFlags) override { return real->SetPrivateData(tag, pData, cbSize, dwFlags); }
    HRESULT STDMETHODCALLTYPE GetPrivateData(REFGUID tag, LPVOID pBuffer, LPDWORD pcbBufferSize) override { return real->GetPrivateData(tag, pBuffer, pcbBufferSize); }
    HRESULT STDMETHODCALLTYPE FreePrivateData(REFGUID tag) override { return real->FreePrivateData(tag); }
    HRESULT STDMETHODCALLTYPE GetUniquenessValue(LPDWORD pValue) override { return real->GetUniquenessValue(pValue); }
    HRESULT STDMETHODCALLTYPE ChangeUniquenessValue() override { return real->ChangeUniquenessValue(); }

private:
    // A source that is a wrapper goes to the real surface underneath: DirectDraw knows only those.
    static LostSurface** Wrappers() {
        // A function-local static in an inline member, so all wrappers in the program share one
        // zero-initialised table of four.
        static LostSurface* all[4] = {};
        return all;
    }
    // Searches linearly from slot 0. With slots holding A, B, null, null, Slot(nullptr) is 2 and
    // Slot(B) is 1.
    static int Slot(const LostSurface* which) {
        for (int i = 0; i < 4; ++i)
            if (Wrappers()[i] == which) return i;
        // Not found gives 3, both for a full table on registration and for an unregistered wrapper
        // on destruction.
        return 3;
    }
    // Compares s with each registered wrapper viewed as IDirectDrawSurface4. The null test skips
    // empty slots, so a null s matches nothing.
    static IDirectDrawSurface4* Unwrap(IDirectDrawSurface4* s) {
        for (int i = 0; i < 4; ++i)
            if (Wrappers()[i] && static_cast<IDirectDrawSurface4*>(Wrappers()[i]) == s) return Wrappers()[i]->real;
        // A plain DirectDraw surface, an unregistered wrapper or null comes back as given.
        return s;
    }
};
