// Quarlock's log: the debug level and log path that Orbdex supplies once, and the writer that
// appends one time-stamped entry to the log file.
#pragma once

// The lowest level that traces: values dumped into the log and the large-list trace "large.log"
// in the log file's folder (at most 1 MiB).
enum { LOG_TRACE_LEVEL = 4 };

// Fetches the debug level and log path from Orbdex while the level is still negative (not yet
// fetched); once it is 0 or more it is kept for the life of the module.
void InitDebugLevel();

// The debug level: -1 until fetched, 0 writes nothing, higher values write more.
int DebugLevel();

// The log-file path fetched with the level (empty until then).
const char* LogPath();

// Forgets the fetched level and path, so that the next InitDebugLevel asks Orbdex again (tests).
void ForgetDebugLevel();

// Appends one entry to the file at path: "Quarlock at YYYY/MM/DD hh:mm:ss\n" in local time,
// then the message formatted from format (cut at 4095 characters), which brings its own line
// ends. The file is opened for appending in text mode and closed again; when it cannot be opened
// the entry is lost and nothing is reported.
void WriteLog(const char* path, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;
