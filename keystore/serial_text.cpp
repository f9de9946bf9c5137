// Serial numbers as signed decimal texts.
#include "keystore/serial_text.h"

#include <cstring>

#include "keystore/asn1/asn_primitive.h"

const char kSerialTooLong[] = "serial number longer than 26 octets";

bool FormatSerialOctets(const uint8_t* octets, int32_t n, bool twosComplement, char out[QLK_SERIAL_SIZE]) {
    out[0] = 0;
    bool negative = twosComplement && n > 0 && (octets[0] & 0x80);
    // Drop the octets that only repeat the sign.
    const uint8_t fill = negative ? 0xFF : 0x00;
    int32_t start = 0;
    while (start < n && octets[start] == fill) ++start;
    int32_t significant = n - start;
    // Minimal encoding: one more octet when the first significant one would read as the other sign.
    bool extraSign = significant == 0 || ((octets[start] & 0x80) != 0) != negative;
    if (significant + (extraSign ? 1 : 0) > SERIAL_MAX_OCTETS) return false;

    // The magnitude, big-endian. A negative value is negated with one sign octet FF in front,
    // which takes the carry of values such as FF 00 (-256).
    uint8_t magnitude[SERIAL_MAX_OCTETS + 1] = {};
    int32_t m = 0;
    if (negative) magnitude[m++] = 0xFF;
    std::memcpy(magnitude + m, octets + start, size_t(significant));
    m += significant;
    if (negative) {
        for (int32_t i = 0; i < m; ++i) magnitude[i] = uint8_t(~magnitude[i]);
        for (int32_t i = m - 1; i >= 0; --i)
            if (++magnitude[i] != 0) break;
    }

    // Repeated division by ten, least significant digit first.
    char digits[QLK_SERIAL_SIZE];
    int count = 0;
    int32_t first = 0;
    while (first < m && magnitude[first] == 0) ++first;
    while (first < m) {
        unsigned remainder = 0;
        for (int32_t i = first; i < m; ++i) {
            unsigned part = remainder * 256 + magnitude[i];
            magnitude[i] = uint8_t(part / 10);
            remainder = part % 10;
        }
        digits[count++] = char('0' + remainder);
        while (first < m && magnitude[first] == 0) ++first;
    }
    if (count == 0) digits[count++] = '0';
    int pos = 0;
    if (negative) out[pos++] = '-';
    while (count > 0) out[pos++] = digits[--count];
    out[pos] = 0;
    return true;
}

bool FormatSerialText(const ASN_INT_BASE& serial, char out[QLK_SERIAL_SIZE]) {
    return FormatSerialOctets(serial.ValueData(), serial.ValueLength(), serial.AsReceived(), out);
}
