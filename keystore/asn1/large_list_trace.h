// The trace of large lists: while a SEQUENCE OF longer than 300000 octets decodes, one line before
// and one after each element. Off until the store turns it on for a tracing debug level; the file
// stops growing at its size limit.
#pragma once
#include <cstdint>

// The lists traced are those longer than this many octets.
enum : int32_t { LARGE_LIST_LENGTH = 300000 };

// Traces into the file at path, up to maxBytes octets; an empty path or no limit turns it off.
void SetLargeListTrace(const char* path, int64_t maxBytes);
// Appends one formatted line (total and consumed octets) when the trace is on and the file is below
// its limit; a file that cannot be opened loses the line.
void TraceLargeList(const char* format, int32_t total, int64_t consumed);
