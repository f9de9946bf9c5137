// Buffers handed to callers and Qlk_FreeData, which releases them with the library's own
// allocator (a caller's C runtime may be another one).
#include "keystore/caller_data.h"

#include <cstdlib>

#include "keystore/quarlock.h"

namespace {
long g_outstanding = 0;
}

unsigned char* AllocateCallerData(size_t size) {
    unsigned char* data = static_cast<unsigned char*>(std::malloc(size ? size : 1));
    if (data) ++g_outstanding;
    return data;
}

long OutstandingCallerData() { return g_outstanding; }

extern "C" void Qlk_FreeData(void* data) {
    if (!data) return;
    --g_outstanding;
    std::free(data);
}
