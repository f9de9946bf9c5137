// UcsToBig5 over the CJK and symbol tables.
#include "keystore/asn1/ucs_big5.h"

#include <cstring>

int UcsToBig5(const uint8_t* source, char* out, const char* level, int length) {
    // A zero length writes an empty text, and a negative length writes nothing.
    if (length <= 0) {
        if (out && length == 0) out[0] = 0;
        return 0;
    }
    std::memset(out, 0, size_t(length) + 1);
    bool levelOne = level && (std::strcmp(level, "L1") == 0 || std::strcmp(level, "l1") == 0);
    int written = 0;
    for (int i = 0; i < length; i += 2) {
        if (i + 1 >= length) return i + 1;
        // Units are read low octet first, so octets 00 4E give unit 0x4E00, the first entry of the
        // CJK table.
        uint16_t unit = uint16_t(source[i] | (source[i + 1] << 8));
        uint8_t high = uint8_t(unit >> 8);
        if (high >= 0x4E && high <= 0x9F) {
            uint8_t trail = kBig5CjkTable[unit - 0x4E00][0];
            uint8_t lead = kBig5CjkTable[unit - 0x4E00][1];
            if (levelOne && !(trail >= 0x7F && trail <= 0xA0) && lead <= 0xA0) {
                lead = 0xF9;
                trail = 0xFE;
            }
            // The lead octet is written before the trail, the reverse of the table's order.
            out[written++] = char(lead);
            out[written++] = char(trail);
            continue;
        }
        bool found = false;
        for (const auto& entry : kBig5SymbolTable) {
            // A symbol entry must match both octets of the unit, and the first match wins.
            if (entry[2] == (unit & 0xFF) && entry[3] == high) {
                out[written++] = char(entry[1]);
                out[written++] = char(entry[0]);
                found = true;
                break;
            }
        }
        if (found) continue;
        if (unit < 0x80) {
            out[written++] = char(unit);
            continue;
        }
        // Adding 1 keeps 0 free to mean success, so a failure at the first unit returns 1.
        return i + 1;
    }
    return 0;
}
