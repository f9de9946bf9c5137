// Settings read as numbers.
#include "base/settings.h"

#include <cstdlib>

int ReadVelmoraSettingNumber(const char* name) {
    char text[256] = {0};
    if (!ReadVelmoraSetting(name, text, sizeof text)) return 0;
    return std::atoi(text);
}
