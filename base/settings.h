// The settings under HKEY_CURRENT_USER\Software\Velmora: one subkey per setting, holding its
// value as the subkey's default string.
#pragma once
#include <cstddef>

// Reads setting name (for example "vga") into out (cap bytes, NUL-terminated, cut to fit).
// Returns false, with out empty, when the setting is missing.
bool ReadVelmoraSetting(const char* name, char* out, size_t cap);

// Writes setting name, creating its subkey. Returns false on failure.
bool WriteVelmoraSetting(const char* name, const char* value);

// Removes setting name (tests use it to start from a missing value).
void DeleteVelmoraSetting(const char* name);

// The setting read as a decimal number: its leading digits, 0 when there are none or it is missing.
int ReadVelmoraSettingNumber(const char* name);
