// A DirectDraw of the tests' own for modeprobe: the objects it makes answer the calls the
// detection makes, any one of those calls can be made to fail, the off-screen surface reports the
// pixel format the test chooses, and every object counts its references, so that a test sees what
// was left unreleased. Calls the detection does not make answer E_NOTIMPL.
#pragma once
#include <windows.h>

#include <ddraw.h>

#include "setup/modeprobe/win32/modeprobe.h"

// The calls that can fail, in the order the detection makes them.
enum class ProbeCall {
    // FakeDisplay::failing holds one of these values, so at most one call fails per display; None
    // lets every call succeed.
    None, Create, QueryInterface, CooperativeLevel, PrimarySurface, BackSurface, CreateClipper, SetHWnd, SetClipper,
    GetPixelFormat,
};

// Declared ahead because FakeReferences and each fake object keep a reference to their display.
class FakeDisplay;

// The references an object holds; creation gives the first.
class FakeReferences {
public:
    explicit FakeReferences(FakeDisplay& display) : display_(display) {}
    // Returns the new count, as COM AddRef does. The count starts at 0, so the factory's AddRef
    // before it hands an object out gives the first reference.
    ULONG Add() { return ULONG(++count_); }
    // Never goes below zero, so an extra Release returns 0 instead of wrapping. Nothing is ever
    // deleted, because every fake is a member of its FakeDisplay.
    ULONG Drop() { return ULONG(count_ > 0 ? --count_ : 0); }
    int count() const { return count_; }
    // Lets each fake method reach the shared failing switch and the display's other objects.
    FakeDisplay& display() const { return display_; }

private:
    FakeDisplay& display_;
    // The number HeldReferences adds up once the probe is done.
    int count_ = 0;
};

// Only reference counting and SetHWnd do work. window keeps the handle from the last successful
// SetHWnd, so a test can check it.
class FakeClipper : public IDirectDrawClipper {
public:
    explicit FakeClipper(FakeDisplay& display) : refs(display) {}
    FakeReferences refs;
    HWND window = nullptr;

    // Every interface request is refused.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return refs.Add(); }
    ULONG STDMETHODCALLTYPE Release() override { return refs.Drop(); }
    HRESULT STDMETHODCALLTYPE GetClipList(LPRECT, LPRGNDATA, LPDWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetHWnd(HWND*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Initialize(LPDIRECTDRAW, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE IsClipListChanged(WINBOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetClipList(LPRGNDATA, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetHWnd(DWORD, HWND hWnd) override;
};

// One class serves both the primary and the off-screen surface; CreateSurface decides which member
// object a request gets.
class FakeSurface : public IDirectDrawSurface4 {
public:
    explicit FakeSurface(FakeDisplay& display) : refs(display) {}
    FakeReferences refs;
    DDSURFACEDESC2 desc{};                  // as it was asked for
    IDirectDrawClipper* clipper = nullptr;  // held while attached

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return refs.Add(); }
    // Defined below because the last release must also drop the clipper attached through
    // SetClipper.
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE AddAttachedSurface(LPDIRECTDRAWSURFACE4) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE AddOverlayDirtyRect(LPRECT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Blt(LPRECT, LPDIRECTDRAWSURFACE4, LPRECT, DWORD, LPDDBLTFX) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE BltBatch(LPDDBLTBATCH, DWORD, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE BltFast(DWORD, DWORD, LPDIRECTDRAWSURFACE4, LPRECT, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DeleteAttachedSurface(DWORD, LPDIRECTDRAWSURFACE4) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumAttachedSurfaces(LPVOID, LPDDENUMSURFACESCALLBACK2) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumOverlayZOrders(DWORD, LPVOID, LPDDENUMSURFACESCALLBACK2) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Flip(LPDIRECTDRAWSURFACE4, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetAttachedSurface(LPDDSCAPS2, LPDIRECTDRAWSURFACE4*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetBltStatus(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetCaps(LPDDSCAPS2) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetClipper(LPDIRECTDRAWCLIPPER*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetColorKey(DWORD, LPDDCOLORKEY) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDC(HDC*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetFlipStatus(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetOverlayPosition(LPLONG, LPLONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetPalette(LPDIRECTDRAWPALETTE*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetSurfaceDesc(LPDDSURFACEDESC2) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Initialize(LPDIRECTDRAW, LPDDSURFACEDESC2) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE IsLost() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Lock(LPRECT, LPDDSURFACEDESC2, DWORD, HANDLE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ReleaseDC(HDC) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Restore() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetColorKey(DWORD, LPDDCOLORKEY) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetOverlayPosition(LONG, LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetPalette(LPDIRECTDRAWPALETTE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unlock(LPRECT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE UpdateOverlay(LPRECT, LPDIRECTDRAWSURFACE4, LPRECT, DWORD, LPDDOVERLAYFX) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE UpdateOverlayDisplay(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE UpdateOverlayZOrder(DWORD, LPDIRECTDRAWSURFACE4) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDDInterface(LPVOID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE PageLock(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE PageUnlock(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetSurfaceDesc(LPDDSURFACEDESC2, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetPrivateData(REFGUID, LPVOID, DWORD, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetPrivateData(REFGUID, LPVOID, LPDWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE FreePrivateData(REFGUID) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetUniquenessValue(LPDWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ChangeUniquenessValue() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetClipper(LPDIRECTDRAWCLIPPER lpDDClipper) override;
    HRESULT STDMETHODCALLTYPE GetPixelFormat(LPDDPIXELFORMAT lpDDPixelFormat) override;
};

// Reached only through FakeDirectDraw::QueryInterface. level keeps the flags of the last
// successful SetCooperativeLevel.
class FakeDirectDraw4 : public IDirectDraw4 {
public:
    explicit FakeDirectDraw4(FakeDisplay& display) : refs(display) {}
    FakeReferences refs;
    DWORD level = 0;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return refs.Add(); }
    ULONG STDMETHODCALLTYPE Release() override { return refs.Drop(); }
    HRESULT STDMETHODCALLTYPE Compact() override { return E_NOTIMPL; }
    // Answers E_NOTIMPL. The clipper comes instead from fake_directdraw::CreateClipper, which the
    // display installs in g_probeCreateClipper.
    HRESULT STDMETHODCALLTYPE CreateClipper(DWORD, LPDIRECTDRAWCLIPPER*, IUnknown*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreatePalette(DWORD, LPPALETTEENTRY, LPDIRECTDRAWPALETTE*, IUnknown*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DuplicateSurface(LPDIRECTDRAWSURFACE4, LPDIRECTDRAWSURFACE4*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumDisplayModes(DWORD, LPDDSURFACEDESC2, LPVOID, LPDDENUMMODESCALLBACK2) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumSurfaces(DWORD, LPDDSURFACEDESC2, LPVOID, LPDDENUMSURFACESCALLBACK2) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE FlipToGDISurface() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetCaps(LPDDCAPS, LPDDCAPS) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDisplayMode(LPDDSURFACEDESC2) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetFourCCCodes(LPDWORD, LPDWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetGDISurface(LPDIRECTDRAWSURFACE4*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMonitorFrequency(LPDWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetScanLine(LPDWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetVerticalBlankStatus(WINBOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Initialize(GUID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RestoreDisplayMode() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetDisplayMode(DWORD, DWORD, DWORD, DWORD, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE WaitForVerticalBlank(DWORD, HANDLE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetAvailableVidMem(LPDDSCAPS2, LPDWORD, LPDWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetSurfaceFromDC(HDC, LPDIRECTDRAWSURFACE4*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RestoreAllSurfaces() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE TestCooperativeLevel() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDeviceIdentifier(LPDDDEVICEIDENTIFIER, DWORD) override { return E_NOTIMPL; }
    // Defined below so that it can consult the display's failing switch.
    HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND hWnd, DWORD dwFlags) override;
    HRESULT STDMETHODCALLTYPE CreateSurface(LPDDSURFACEDESC2 lpDDSurfaceDesc, LPDIRECTDRAWSURFACE4* lplpDDSurface,
                                            IUnknown* pUnkOuter) override;
};

// The object that fake_directdraw::Create hands out. Apart from reference counting, its only
// working call is QueryInterface for the IDirectDraw4 object.
class FakeDirectDraw : public IDirectDraw {
public:
    explicit FakeDirectDraw(FakeDisplay& display) : refs(display) {}
    FakeReferences refs;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return refs.Add(); }
    ULONG STDMETHODCALLTYPE Release() override { return refs.Drop(); }
    HRESULT STDMETHODCALLTYPE Compact() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateClipper(DWORD, LPDIRECTDRAWCLIPPER*, IUnknown*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreatePalette(DWORD, LPPALETTEENTRY, LPDIRECTDRAWPALETTE*, IUnknown*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateSurface(LPDDSURFACEDESC, LPDIRECTDRAWSURFACE*, IUnknown*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DuplicateSurface(LPDIRECTDRAWSURFACE, LPDIRECTDRAWSURFACE*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumDisplayModes(DWORD, LPDDSURFACEDESC, LPVOID, LPDDENUMMODESCALLBACK) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumSurfaces(DWORD, LPDDSURFACEDESC, LPVOID, LPDDENUMSURFACESCALLBACK) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE FlipToGDISurface() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetCaps(LPDDCAPS, LPDDCAPS) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDisplayMode(LPDDSURFACEDESC) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetFourCCCodes(LPDWORD, LPDWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetGDISurface(LPDIRECTDRAWSURFACE*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMonitorFrequency(LPDWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetScanLine(LPDWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetVerticalBlankStatus(WINBOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Initialize(GUID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RestoreDisplayMode() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetDisplayMode(DWORD, DWORD, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE WaitForVerticalBlank(DWORD, HANDLE) override { return E_NOTIMPL; }
};

// One display: its objects, the call that fails and the off-screen surface's format. While it
// lives, modeprobe creates its DirectDraw and its clipper here.
class FakeDisplay {
public:
    // Installs this display as the current one and points modeprobe's two creation hooks at the
    // fakes.
    FakeDisplay();
    // Clears the current display and puts the system DirectDraw functions back in the hooks.
    ~FakeDisplay();
    // Copying is deleted because Current() and every fake object refer to this display's address;
    // a copy would leave them pointing at the original.
    FakeDisplay(const FakeDisplay&) = delete;
    FakeDisplay& operator=(const FakeDisplay&) = delete;

    ProbeCall failing = ProbeCall::None;
    // With the default mask 0x07E0 the surface reports a 16-bit 5-6-5 format, which
    // PixelLayoutOfGreenMask maps to layout 1.
    DWORD bitCount = 16;
    DWORD greenMask = 0x07E0;

    // The objects live as long as the display and are never freed by Release, so their counts can
    // still be read after the probe has released everything. They are declared after the settings
    // and take *this only to store the reference.
    FakeDirectDraw directDraw{*this};
    FakeDirectDraw4 directDraw4{*this};
    FakeSurface primary{*this};
    FakeSurface back{*this};
    FakeClipper clipper{*this};

    // True when call is the one that fails.
    bool Fails(ProbeCall call) const { return failing == call; }
    // References still held on every object made.
    int HeldReferences() const;
};

namespace fake_directdraw {
// Compared with the requested interface in FakeDirectDraw::QueryInterface; any other IID is
// refused.
const GUID kIidDirectDraw4 = {0x9C59509A, 0x39BD, 0x11D1, {0x8C, 0x4A, 0x00, 0xC0, 0x4F, 0xD9, 0x30, 0xC5}};

// A function-local static in an inline function, so every file that includes this header shares
// one pointer. It is null while no FakeDisplay lives.
inline FakeDisplay*& Current() {
    static FakeDisplay* display = nullptr;
    return display;
}

// Fails with DDERR_NODIRECTDRAWHW when no display lives or Create is the chosen failure. Otherwise
// it adds a reference and returns the display's directDraw. The GUID and the outer object are
// ignored.
inline HRESULT WINAPI Create(GUID*, LPDIRECTDRAW* out, IUnknown*) {
    FakeDisplay* d = Current();
    if (!d || d->Fails(ProbeCall::Create)) return DDERR_NODIRECTDRAWHW;
    d->directDraw.AddRef();
    *out = &d->directDraw;
    return DD_OK;
}

// Follows the same pattern as Create, failing with DDERR_OUTOFMEMORY and otherwise handing out the
// display's one clipper with a new reference.
inline HRESULT WINAPI CreateClipper(DWORD, LPDIRECTDRAWCLIPPER* out, IUnknown*) {
    FakeDisplay* d = Current();
    if (!d || d->Fails(ProbeCall::CreateClipper)) return DDERR_OUTOFMEMORY;
    d->clipper.AddRef();
    *out = &d->clipper;
    return DD_OK;
}
}  // namespace fake_directdraw

// Only one display can be installed at a time: a second one replaces the first in Current(), and
// destroying either of them restores the system functions.
inline FakeDisplay::FakeDisplay() {
    fake_directdraw::Current() = this;
    g_probeDirectDrawCreate = fake_directdraw::Create;
    g_probeCreateClipper = fake_directdraw::CreateClipper;
}

// Resets the hooks to DirectDrawCreate and DirectDrawCreateClipper, so modeprobe code that runs
// after the test reaches the system again.
inline FakeDisplay::~FakeDisplay() {
    fake_directdraw::Current() = nullptr;
    g_probeDirectDrawCreate = DirectDrawCreate;
    g_probeCreateClipper = DirectDrawCreateClipper;
}

// Sums the five counts. Zero means every reference handed out was released. For example, a probe
// holding directDraw, directDraw4, both surfaces and the clipper shows 5 until it releases them.
inline int FakeDisplay::HeldReferences() const {
    return directDraw.refs.count() + directDraw4.refs.count() + primary.refs.count() + back.refs.count() +
           clipper.refs.count();
}

// The output is cleared first, so the caller sees null on any failure. A chosen QueryInterface
// failure returns E_NOINTERFACE just as an unknown IID does. On success the new reference goes to
// directDraw4, not to this object.
inline HRESULT STDMETHODCALLTYPE FakeDirectDraw::QueryInterface(REFIID riid, void** ppvObject) {
    *ppvObject = nullptr;
    if (!IsEqualGUID(riid, fake_directdraw::kIidDirectDraw4) || refs.display().Fails(ProbeCall::QueryInterface))
        return E_NOINTERFACE;
    FakeDirectDraw4& dd4 = refs.display().directDraw4;
    dd4.AddRef();
    *ppvObject = &dd4;
    return S_OK;
}

// The window is ignored; only the flags are kept, and only when the call succeeds.
inline HRESULT STDMETHODCALLTYPE FakeDirectDraw4::SetCooperativeLevel(HWND, DWORD dwFlags) {
    if (refs.display().Fails(ProbeCall::CooperativeLevel)) return DDERR_INVALIDPARAMS;
    level = dwFlags;
    return DD_OK;
}

// A description with DDSCAPS_PRIMARYSURFACE in its caps gets primary; every other one gets back. A
// second off-screen request therefore reuses back, adds another reference and overwrites desc. For
// example, failing = BackSurface lets the primary surface succeed and makes the off-screen one
// fail with DDERR_OUTOFVIDEOMEMORY. The description is read before the failure check.
inline HRESULT STDMETHODCALLTYPE FakeDirectDraw4::CreateSurface(LPDDSURFACEDESC2 lpDDSurfaceDesc,
                                                                LPDIRECTDRAWSURFACE4* lplpDDSurface, IUnknown*) {
    FakeDisplay& d = refs.display();
    const bool primary = (lpDDSurfaceDesc->ddsCaps.dwCaps & DDSCAPS_PRIMARYSURFACE) != 0;
    if (d.Fails(primary ? ProbeCall::PrimarySurface : ProbeCall::BackSurface)) return DDERR_OUTOFVIDEOMEMORY;
    FakeSurface& made = primary ? d.primary : d.back;
    made.desc = *lpDDSurfaceDesc;
    made.AddRef();
    *lplpDDSurface = &made;
    return DD_OK;
}

// When the last reference goes, the reference held on the attached clipper is dropped too. A probe
// that releases the surface without detaching the clipper can therefore still bring HeldReferences
// to zero.
inline ULONG STDMETHODCALLTYPE FakeSurface::Release() {
    const ULONG left = refs.Drop();
    if (left == 0 && clipper) {
        clipper->Release();
        clipper = nullptr;
    }
    return left;
}

// The new clipper gets its reference before the old one is released, so attaching the same clipper
// again leaves its count unchanged.
inline HRESULT STDMETHODCALLTYPE FakeSurface::SetClipper(LPDIRECTDRAWCLIPPER lpDDClipper) {
    if (refs.display().Fails(ProbeCall::SetClipper)) return DDERR_INVALIDOBJECT;
    lpDDClipper->AddRef();
    if (clipper) clipper->Release();
    clipper = lpDDClipper;
    return DD_OK;
}

// The caller must set dwSize to sizeof(DDPIXELFORMAT); otherwise the call fails with the same
// error as a chosen failure. Only the flags, bit count and green mask are written, so other fields
// keep whatever the caller put there. For example, bitCount 32 with mask 0x0000FF00 reports a
// 32-bit desktop.
inline HRESULT STDMETHODCALLTYPE FakeSurface::GetPixelFormat(LPDDPIXELFORMAT lpDDPixelFormat) {
    const FakeDisplay& d = refs.display();
    if (d.Fails(ProbeCall::GetPixelFormat) || lpDDPixelFormat->dwSize != sizeof(DDPIXELFORMAT))
        return DDERR_INVALIDPARAMS;
    lpDDPixelFormat->dwFlags = DDPF_RGB;
    lpDDPixelFormat->dwRGBBitCount = d.bitCount;
    lpDDPixelFormat->dwGBitMask = d.greenMask;
    return DD_OK;
}

// The flags are ignored, and the window is stored only when the call succeeds.
inline HRESULT STDMETHODCALLTYPE FakeClipper::SetHWnd(DWORD, HWND hWnd) {
    if (refs.display().Fails(ProbeCall::SetHWnd)) return DDERR_INVALIDPARAMS;
    window = hWnd;
    return DD_OK;
}
