// Orbdex's settings: the default connection string, its schema and source type, the debug level
// and the log path, read from the settings file and the environment.
#pragma once
#include <cstddef>
#include <string>

// The connection used when no setting names one.
extern const char* const kDefaultOrbdexConnection;

struct OrbdexSettings {
    std::string connection;          // ODBC connection string; empty: kDefaultOrbdexConnection
    std::string schema;              // empty, or a plain identifier
    bool hasSourceType = false;      // whether sourceType overrides the detected kind
    int sourceType = 0;
    int debugLevel = 0;
    std::string logPath = "quarlock.log";
    // The settings file exists but cannot be read or has a bad line: the default connection is
    // then refused rather than opened from other settings.
    bool fileRefused = false;
};

// True when text is a plain SQL identifier of at most maxLength characters: an ASCII letter or
// '_' followed by ASCII letters, digits and '_'.
[[nodiscard]] bool IsPlainSqlIdentifier(const char* text, size_t maxLength);

// Sets one setting by its file name ("connection", "schema", "source_type", "debug_level",
// "log_path"; the name is matched ignoring case) from its text. Returns false, with a reason in
// error and out unchanged, for an unknown name or a value that does not fit the setting.
[[nodiscard]] bool ApplyOrbdexSetting(const std::string& name, const std::string& value, OrbdexSettings& out,
                                      std::string& error);

// Parses the text of a settings file: one "name=value" a line, blanks around both ignored, empty
// lines and lines starting with '#' or ';' skipped, each name at most once. Returns false, with
// "line N: reason" in error and out unchanged, on the first bad line; on success only the
// settings that appear change.
[[nodiscard]] bool ParseOrbdexSettings(const char* text, size_t length, OrbdexSettings& out, std::string& error);

// The settings in force: the defaults, then the settings file (QUARLOCK_SETTINGS, default
// "orbdex.ini"; a file that exists but cannot be read or has a bad line contributes nothing and
// sets fileRefused), then the environment variables QUARLOCK_ODBC,
// QUARLOCK_SCHEMA, QUARLOCK_SOURCE_TYPE, QUARLOCK_DEBUG and QUARLOCK_LOG (a bad value is
// ignored). Every problem found is described in problems, one line each.
OrbdexSettings LoadOrbdexSettings(std::string& problems);
