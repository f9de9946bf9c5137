// Checking the save dialog's free names.
#include "editor/save_name.h"

#include <cstring>

#include "base/big5.h"

bool IsSaveName(const char* name) {
    if (!name) return false;
    // Empty names and names longer than kSaveNameMax bytes fail before the scan.
    const size_t n = std::strlen(name);
    if (n == 0 || n > kSaveNameMax) return false;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
    // The scan steps by Big5CharLength. Only one-byte steps are checked against the forbidden set,
    // so a two-byte character is accepted whole even if its trail byte equals one of those
    // symbols. "a:b" fails at ':'.
    for (size_t i = 0; i < n;) {
        const size_t step = Big5CharLength(name, i, n);
        if (step == 1) {
            const unsigned char c = static_cast<unsigned char>(name[i]);
            if (c < 0x20 || c == 0x7F || std::strchr("\\/:*?\"<>|", c)) return false;
            if (IsBig5Lead(c)) return false;  // a lead byte without its trail byte
        }
        i += step;
    }
    return true;
}
