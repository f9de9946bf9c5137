// Thumbs as hexadecimal texts, and the zero thumb that ends a chain.
#include "keystore/thumb_text.h"

#include "keystore/qlk_records.h"
#include "keystore/quarlock.h"

std::string ThumbText(const unsigned char* thumb) {
    char text[QLK_HEX_THUMB_SIZE] = {};
    BinaryToString(thumb, text, QLK_THUMB_LENGTH);
    return text;
}

bool IsZeroThumb(const unsigned char* thumb) {
    for (int i = 0; i < QLK_THUMB_LENGTH; ++i)
        if (thumb[i]) return false;
    return true;
}
