// The names the editor's save dialog accepts for a saved game in the folder "save".
#pragma once
#include <cstddef>

// Longest name in bytes: "save\" + name + ".sav" stays well inside a path.
constexpr size_t kSaveNameMax = 200;

// True for a name of 1 to kSaveNameMax bytes that stays a plain file name inside "save": no
// control characters, none of \ / : * ? " < > | outside two-byte characters, not "." or "..".
[[nodiscard]] bool IsSaveName(const char* name);
