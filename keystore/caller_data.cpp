// Buffers handed to callers and Qlk_FreeData, which releases them with the library's own
// allocator (a caller's C runtime may be another one).
#include "keystore/caller_data.h"

#include <cstdlib>

#include "keystore/quarlock.h"

unsigned char* AllocateCallerData(size_t size) {
    return static_cast<unsigned char*>(std::malloc(size ? size : 1));
}

extern "C" void Qlk_FreeData(void* data) { std::free(data); }
