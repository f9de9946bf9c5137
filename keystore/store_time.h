// The store's time texts: CCYYMMDDhhmmss, 14 digits in the store's local time (UTC+8), compared
// as texts.
#pragma once

// Whether text is such a time: exactly 14 decimal digits. The queries at a time refuse anything
// else, which would compare with the stored times as some other moment or as none.
bool IsStoreTime(const char* text);
