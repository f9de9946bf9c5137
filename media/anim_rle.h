// The run-length form of animation frames.
//
// An encoded frame is a sequence of 16-bit words: 0 starts the next row (after the last row a
// final 0 ends the frame); n > 0 is followed by n literal pixels; n < 0 by one pixel repeated -n
// times. Every row starts with 0, so a frame of h rows holds h + 1 zero words besides its items.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Decodes words (count of them) into a width x height frame whose rows lie stride pixels apart
// in destination (which holds at least (height - 1) x stride + width pixels). Decoding stops at
// the word ending the frame, or when an item would reach past its row or the rows run out, or
// the words run out; what was decoded until then stays. Returns true when the frame ended
// properly (every item inside its row, the final 0 present or the words used up after the last
// row).
[[nodiscard]] bool DecodeAnimRle(const uint16_t* words, size_t count, uint16_t* destination, int stride, int width,
                                 int height);

// Encodes a width x height frame whose rows lie stride pixels apart in source into output: each
// row a 0 and then items, a run wherever a pixel repeats (a literal keeps the pixel that the run
// after it repeats), and a final 0. Gives up, returning 0 with output cleared, once the output
// would reach width x height words. Otherwise returns the number of words, or 0 (output cleared)
// when they are 70 percent of width x height or more, where encoding saves too little.
size_t EncodeAnimRle(const uint16_t* source, int stride, int width, int height, std::vector<uint16_t>& output);
