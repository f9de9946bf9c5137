// Thumbs as hexadecimal texts.
#include "keystore/thumb_text.h"

#include "keystore/qlk_records.h"
#include "keystore/quarlock.h"

std::string ThumbText(const unsigned char* thumb) {
    char text[QLK_HEX_THUMB_SIZE] = {};
    BinaryToString(thumb, text, QLK_THUMB_LENGTH);
    return text;
}
