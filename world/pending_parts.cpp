// Stand-ins for portable functions of subsystems not built yet: each does nothing and reports
// that nothing was read, found or opened.
#include "world/pending_parts.h"

#include "media/error_log.h"

// The stand-ins of the calls the script interpreter makes say that they were reached.
#define PENDING(name) LogError(name ": not built yet")

int g_battleBgOverride = 0;
char g_battleBgOverrideName[20] = {};
