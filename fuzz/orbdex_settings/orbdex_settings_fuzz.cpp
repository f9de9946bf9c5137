// Fuzzes the reader of Orbdex's settings file: any text either is refused with the settings left
// as they were, or yields settings that keep their limits (a plain-identifier schema, bounded
// texts).
#include <cstddef>
#include <cstdint>
#include <string>

#include "keystore/orbdex/orbdex.h"
#include "keystore/orbdex/orbdex_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    OrbdexSettings settings;
    settings.connection = "before";
    const OrbdexSettings before = settings;
    std::string error;
    if (!ParseOrbdexSettings(reinterpret_cast<const char*>(data), size, settings, error)) {
        if (error.empty() || settings.connection != before.connection || settings.schema != before.schema ||
            settings.logPath != before.logPath || settings.debugLevel != before.debugLevel ||
            settings.hasSourceType != before.hasSourceType)
            __builtin_trap();
        return 0;
    }
    if (!settings.schema.empty() && !IsPlainSqlIdentifier(settings.schema.c_str(), ORBDEX_MAX_SCHEMA)) __builtin_trap();
    if (settings.connection.size() > ORBDEX_MAX_CONNECTION || settings.logPath.size() >= ORBDEX_PATH_SIZE)
        __builtin_trap();
    if (settings.debugLevel < 0 || settings.debugLevel > 99) __builtin_trap();
    return 0;
}
