// The wrapper every export runs its body in, so that no failure (a C++ exception of any kind)
// leaves the library: the failure is logged under the export's name and becomes a result code.
#pragma once
#include <new>

#include "keystore/asn1/exception_handle.h"
#include "keystore/quarlock.h"

// Logs "<label> >> <what> failed" at debug level 1 and above.
void LogExportFailure(const char* label, const char* what) noexcept;
// Logs a codec failure that reached the boundary (message and object path, as the codec's own log
// lines give them) and releases it when it was thrown as an allocated object.
void LogEscapedCodecFailure(const char* label, const EXCEPTION_HANDLE* failure) noexcept;

// Counts an export call begun; ExportCallsBegun gives how many were (what a store's first use that
// failed waits for before it is tried again).
void CountExportCall() noexcept;
unsigned long ExportCallsBegun() noexcept;

// Runs body, which returns the export's result; a memory shortage gives QLK_E_MEMORY and any
// other failure onFailure. A codec failure of either form is logged (and an allocated one
// released) before it becomes onFailure.
template <typename Body>
int RunExport(const char* label, int onFailure, Body&& body) noexcept {
    CountExportCall();
    try {
        return body();
    } catch (const std::bad_alloc&) {
        LogExportFailure(label, "memory allocation");
        return QLK_E_MEMORY;
    } catch (const EXCEPTION_HANDLE& failure) {
        LogEscapedCodecFailure(label, &failure);
        return onFailure;
    } catch (EXCEPTION_HANDLE* failure) {
        LogEscapedCodecFailure(label, failure);
        delete failure;
        return onFailure;
    } catch (...) {
        LogExportFailure(label, "an unexpected internal step");
        return onFailure;
    }
}

// The same for an export that returns nothing.
template <typename Body>
void RunVoidExport(const char* label, Body&& body) noexcept {
    CountExportCall();
    try {
        body();
    } catch (const EXCEPTION_HANDLE& failure) {
        LogEscapedCodecFailure(label, &failure);
    } catch (EXCEPTION_HANDLE* failure) {
        LogEscapedCodecFailure(label, failure);
        delete failure;
    } catch (...) {
        LogExportFailure(label, "an unexpected internal step");
    }
}
