// Big5 (code page 950) text helpers.
#pragma once
#include <cstddef>
#include <cstdint>

// A byte 0x81 to 0xFE starts a two-byte character.
inline bool IsBig5Lead(uint8_t c) { return c >= 0x81 && c <= 0xFE; }

// Length in bytes of the character at text[i] of a text of n bytes: 2 for a lead byte with its
// trail byte inside the text, else 1 (a lone lead byte at the end counts as one byte).
inline size_t Big5CharLength(const char* text, size_t i, size_t n) {
    return (IsBig5Lead(uint8_t(text[i])) && i + 1 < n) ? 2 : 1;
}

// The bytes of the first n of text that fit into cap bytes without splitting a two-byte character.
[[nodiscard]] size_t Big5FitLength(const char* text, size_t n, size_t cap);

// Copies src into a fixed field of cap bytes, NUL-terminated, never splitting a two-byte character.
void CopyBig5Field(char* dst, size_t cap, const char* src);

// Terminates a text field read from a file within its size, never splitting a two-byte character.
template <size_t N>
void TerminateBig5Field(char (&field)[N]) {
    field[N - 1] = 0;
    char copy[N];
    CopyBig5Field(copy, N, field);
    for (size_t i = 0; i < N; ++i) field[i] = copy[i];
}

// True when the two NUL-terminated texts are equal with ASCII letters compared ignoring case. The
// trail byte of a two-byte character is compared exactly, so two different characters never match.
bool Big5EqualNoCase(const char* a, const char* b);
