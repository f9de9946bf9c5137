// The large-list trace file.
#include "keystore/asn1/large_list_trace.h"

#include <cstdio>
#include <string>

namespace {
std::string g_tracePath;
int64_t g_traceLimit = 0;
bool g_traceFull = false;  // the file reached its limit: not opened again
}  // namespace

void SetLargeListTrace(const char* path, int64_t maxBytes) {
    // A null path or non-positive limit turns tracing off; any new setting also clears the full
    // mark.
    g_tracePath = (path && maxBytes > 0) ? path : "";
    g_traceLimit = g_tracePath.empty() ? 0 : maxBytes;
    g_traceFull = false;
}

void TraceLargeList(const char* format, int32_t total, int64_t consumed) {
    if (g_tracePath.empty() || g_traceFull) return;
    FILE* f = std::fopen(g_tracePath.c_str(), "ab");
    if (!f) return;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        long size = std::ftell(f);
        char line[96];
        int n = std::snprintf(line, sizeof line, format, int(total), int(consumed));
        // A line that would push the file past its limit is dropped and marks the trace full. No
        // later call opens the file until SetLargeListTrace runs again.
        if (size >= 0 && n > 0 && size + n <= g_traceLimit)
            std::fwrite(line, 1, size_t(n), f);
        else
            g_traceFull = true;
    }
    std::fclose(f);
}
