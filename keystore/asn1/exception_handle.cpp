// EXCEPTION_HANDLE: setters and the allocated throw form.
#include "keystore/asn1/exception_handle.h"

#include <cstdio>

EXCEPTION_HANDLE::EXCEPTION_HANDLE(const char* message, int code) {
    Clear();
    SetMessage(message);
    code_ = code;
}

EXCEPTION_HANDLE& EXCEPTION_HANDLE::SetMessage(const char* message) {
    // The message is cut to 255 characters, and null becomes empty.
    std::snprintf(message_, sizeof message_, "%s", message ? message : "");
    return *this;
}

void EXCEPTION_HANDLE::SetObject(const char* path) {
    std::snprintf(object_, sizeof object_, "%s", path ? path : "");
}

void ThrowNewException(const char* message, int code) {
    // nothrow new may give null; the null is thrown anyway, and TakeAllocatedException turns it
    // into a memory failure.
    EXCEPTION_HANDLE* e = new (std::nothrow) EXCEPTION_HANDLE(message, code);
    throw e;
}

void TakeAllocatedException(EXCEPTION_HANDLE* thrown, EXCEPTION_HANDLE& out) {
    if (thrown) {
        out = *thrown;
        delete thrown;
    } else {
        out = EXCEPTION_HANDLE("Memory allocation error", ASN_E_MEMORY);
    }
}
