// The exported hexadecimal and time utilities: BinaryToString, StringToBinary, MapUtctimeToCCYY.
#include <cstring>
#include <new>

#include "keystore/asn1/exception_handle.h"
#include "keystore/export_guard.h"
#include "keystore/quarlock.h"

namespace {

// The value of one hexadecimal digit of either case, or -1.
int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

constexpr size_t kUtcTimeLength = 12;
constexpr size_t kCcyyTimeSize = 15;

}  // namespace

extern "C" {

void BinaryToString(const unsigned char* bytes, char* text, int count) {
    RunVoidExport("BinaryToString", [&] {
        if (!bytes || !text) return;
        static const char kDigits[] = "0123456789ABCDEF";
        for (size_t i = 0; count > 0 && i < size_t(count); ++i) {
            text[2 * i] = kDigits[bytes[i] >> 4];
            text[2 * i + 1] = kDigits[bytes[i] & 0x0F];
        }
    });
}

int StringToBinary(const char* text, unsigned char* bytes, int length) {
    return RunExport("StringToBinary", 0, [&] {
        if (!text || !bytes || length < 0 || length % 2 != 0) return 0;
        // Every character is checked before the first byte is written.
        for (int i = 0; i < length; ++i)
            if (HexDigitValue(text[i]) < 0) return 0;
        for (int i = 0; i < length; i += 2)
            bytes[i / 2] = static_cast<unsigned char>(HexDigitValue(text[i]) << 4 | HexDigitValue(text[i + 1]));
        return 1;
    });
}

void MapUtctimeToCCYY(const char* utcTime, char* out) {
    RunVoidExport("MapUtctimeToCCYY", [&] {
        if (!out) return;
        std::memset(out, 0, kCcyyTimeSize);
        if (!utcTime) return;
        size_t length = 0;
        while (length < kUtcTimeLength && utcTime[length]) ++length;
        // The year digits compared byte by byte with "90"; a missing digit compares lowest.
        const unsigned char year[2] = {static_cast<unsigned char>(length > 0 ? utcTime[0] : 0),
                                       static_cast<unsigned char>(length > 1 ? utcTime[1] : 0)};
        const unsigned char pivot[2] = {'9', '0'};
        std::memcpy(out, std::memcmp(year, pivot, 2) < 0 ? "20" : "19", 2);
        std::memcpy(out + 2, utcTime, length);
    });
}

}  // extern "C"
