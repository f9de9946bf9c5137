// Orbdex's settings file and environment variables.
#include "keystore/orbdex/orbdex_settings.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "base/file_io.h"
#include "keystore/orbdex/orbdex.h"

// Used by EnsureDefaultOpen when neither the settings file nor QUARLOCK_ODBC gives a connection
// string.
const char* const kDefaultOrbdexConnection = "DRIVER=SQLite3;Database=quarlock.db";

namespace {

// The size limit passed to ReadWholeFile. When that call fails, the settings file is refused.
constexpr size_t kMaxSettingsFile = 64 * 1024;
// 255 characters, so a log path plus its NUL fits ORBDEX_GetDebug's buffer.
constexpr size_t kMaxLogPath = ORBDEX_PATH_SIZE - 1;

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
// Only spaces and tabs count as blanks; a trailing carriage return is removed separately in
// ParseOrbdexSettings.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trimmed(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// Lowers ASCII letters only, so names compare the same whatever the locale.
std::string Lowered(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

// Bytes below 0x20 and DEL count as control characters; bytes from 0x80 up are allowed.
bool HasControlCharacter(const std::string& text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    return false;
}

// A decimal number of at most four digits with an optional sign, within [low, high].
bool ParseSmallNumber(const std::string& text, int low, int high, int& out) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    // At most four digits follow the sign, so the value stays below 10000 and cannot overflow.
    // "-12" gives -12, while "+" alone or "12345" fail.
    if (i == text.size() || text.size() - i > 4) return false;
    int value = 0;
    for (; i < text.size(); ++i) {
        if (!IsAsciiDigit(text[i])) return false;
        value = value * 10 + (text[i] - '0');
    }
    if (negative) value = -value;
    if (value < low || value > high) return false;
    out = value;
    return true;
}

bool CheckText(const std::string& name, const std::string& value, size_t maxLength, std::string& error) {
    if (value.size() > maxLength) {
        error = name + " is longer than " + std::to_string(maxLength) + " characters";
        return false;
    }
    if (HasControlCharacter(value)) {
        error = name + " holds a control character";
        return false;
    }
    return true;
}

}  // namespace

bool IsPlainSqlIdentifier(const char* text, size_t maxLength) {
    // The first character must be a letter or '_'. An empty text fails here, which is why callers
    // accept an empty schema separately.
    if (!text || !(IsAsciiLetter(text[0]) || text[0] == '_')) return false;
    size_t length = 1;
    for (; text[length]; ++length) {
        // Fails at the character that would exceed maxLength. With maxLength 63, the 64th
        // character (index 63) is rejected.
        if (length >= maxLength) return false;
        char c = text[length];
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '_') return false;
    }
    return length <= maxLength;
}

bool ApplyOrbdexSetting(const std::string& name, const std::string& value, OrbdexSettings& out, std::string& error) {
    // Names are case-insensitive, so "Schema" and "SCHEMA" both set the schema. Every failing
    // branch returns before assigning, so out is unchanged on error.
    std::string key = Lowered(name);
    if (key == "connection") {
        if (!CheckText(key, value, ORBDEX_MAX_CONNECTION, error)) return false;
        out.connection = value;
    } else if (key == "schema") {
        if (!value.empty() && !IsPlainSqlIdentifier(value.c_str(), ORBDEX_MAX_SCHEMA)) {
            error = "schema must be a plain identifier of at most " + std::to_string(ORBDEX_MAX_SCHEMA) +
                    " letters, digits and '_'";
            return false;
        }
        out.schema = value;
    } else if (key == "source_type") {
        int type = 0;
        if (!ParseSmallNumber(value, -999, 999, type)) {
            error = "source_type must be a number from -999 to 999";
            return false;
        }
        out.hasSourceType = true;
        out.sourceType = type;
    } else if (key == "debug_level") {
        int level = 0;
        if (!ParseSmallNumber(value, 0, 99, level)) {
            error = "debug_level must be a number from 0 to 99";
            return false;
        }
        out.debugLevel = level;
    } else if (key == "log_path") {
        if (!CheckText(key, value, kMaxLogPath, error)) return false;
        out.logPath = value;
    } else {
        error = "unknown setting '" + name + "'";
        return false;
    }
    return true;
}

bool ParseOrbdexSettings(const char* text, size_t length, OrbdexSettings& out, std::string& error) {
    // Works on a copy and assigns out only at the end, so a failure on any line leaves out
    // unchanged.
    OrbdexSettings parsed = out;
    std::vector<std::string> seen;
    size_t pos = 0;
    // A UTF-8 byte-order mark some editors write at the start.
    if (length >= 3 && static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB &&
        static_cast<unsigned char>(text[2]) == 0xBF)
        pos = 3;
    for (int lineNumber = 1; pos < length; ++lineNumber) {
        size_t end = pos;
        while (end < length && text[end] != '\n') ++end;
        std::string line(text + pos, end - pos);
        pos = end + 1;
        // Removes the carriage return of CRLF line ends.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string where = "line " + std::to_string(lineNumber) + ": ";
        // A NUL byte anywhere in a line refuses the whole file.
        if (line.find('\0') != std::string::npos) {
            error = where + "holds a NUL byte";
            return false;
        }
        line = Trimmed(line);
        // Blank lines and lines starting with '#' or ';' are comments.
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        size_t equals = line.find('=');
        if (equals == std::string::npos) {
            error = where + "expected name=value";
            return false;
        }
        std::string name = Lowered(Trimmed(line.substr(0, equals)));
        // Names are compared after lowering, so "schema" on one line and "Schema" on another count
        // as the same setting set twice.
        for (const std::string& earlier : seen) {
            if (earlier == name) {
                error = where + "'" + name + "' is set twice";
                return false;
            }
        }
        std::string reason;
        if (!ApplyOrbdexSetting(name, Trimmed(line.substr(equals + 1)), parsed, reason)) {
            error = where + reason;
            return false;
        }
        seen.push_back(name);
    }
    out = parsed;
    return true;
}

OrbdexSettings LoadOrbdexSettings(std::string& problems) {
    OrbdexSettings settings;
    // Problems are joined one per line. The text is cleared first, so a reload starts empty.
    problems.clear();
    auto report = [&problems](const std::string& line) {
        if (!problems.empty()) problems += '\n';
        problems += line;
    };

    const char* fromEnvironment = std::getenv("QUARLOCK_SETTINGS");
    // An unset or empty QUARLOCK_SETTINGS means "orbdex.ini" in the working folder.
    std::string path = fromEnvironment && *fromEnvironment ? fromEnvironment : "orbdex.ini";
    std::error_code ignored;
    // With the error-code overload, an error makes exists return false, so the file is treated as
    // missing. A missing file is no problem: only defaults and environment variables apply.
    if (std::filesystem::exists(std::filesystem::path(path), ignored)) {
        std::vector<uint8_t> bytes;
        std::string error;
        if (!ReadWholeFile(path.c_str(), bytes, kMaxSettingsFile)) {
            report(path + ": cannot be read or is larger than " + std::to_string(kMaxSettingsFile) + " bytes");
            // fileRefused stops EnsureDefaultOpen from opening any database at all. Because
            // parsing works on a copy, settings keep the defaults.
            settings.fileRefused = true;
        } else if (!ParseOrbdexSettings(reinterpret_cast<const char*>(bytes.data()), bytes.size(), settings, error)) {
            report(path + ": " + error);
            settings.fileRefused = true;
        }
    }

    // Environment variables are applied after the file, so each one overrides the file's value. An
    // invalid variable is only reported; it keeps the earlier value and does not refuse the file.
    static const struct {
        const char* variable;
        const char* setting;
    } kVariables[] = {
        {"QUARLOCK_ODBC", "connection"}, {"QUARLOCK_SCHEMA", "schema"},   {"QUARLOCK_SOURCE_TYPE", "source_type"},
        {"QUARLOCK_DEBUG", "debug_level"}, {"QUARLOCK_LOG", "log_path"},
    };
    for (const auto& v : kVariables) {
        const char* value = std::getenv(v.variable);
        // An empty variable is skipped, just like an unset one.
        if (!value || !*value) continue;
        std::string error;
        if (!ApplyOrbdexSetting(v.setting, value, settings, error)) report(std::string(v.variable) + ": " + error);
    }
    return settings;
}
