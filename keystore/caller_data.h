// Buffers that exports allocate for their callers, who release them with Qlk_FreeData.
#pragma once
#include <cstddef>

// Allocates size bytes (at least one) that Qlk_FreeData releases; null when memory is short.
[[nodiscard]] unsigned char* AllocateCallerData(size_t size);
// How many of those buffers are allocated and not yet released.
[[nodiscard]] long OutstandingCallerData();
