// Scaling of table values by the tunables as the tables load, and the way back for the writers.
#pragma once
#include <cstddef>

// value x tunable / 100, truncating toward zero; a result beyond int's range is held at its end.
int ScaleByTunable(int value, int tunable);

// A file value that loads as scaled under tunable: the one nearest zero, or the next one away
// from zero where no file value gives scaled exactly (tunables above 100 leave gaps). With a
// tunable of 0 nothing but 0 can load, and scaled itself is returned.
int UnscaleByTunable(int scaled, int tunable);

// The number to write for a value in memory whose file held fileValue before it was scaled by
// tunable: fileValue itself while the value is still what it loaded as, so that writing a table
// and reading it back gives the same values and the file's numbers do not drift; otherwise
// (the value was changed) the file value that loads as it.
int FileValueFor(int memoryValue, int fileValue, int tunable);

// One scaled column of a table: the numbers its file held per row, and the tunable applied to
// them, so that the writer can give the file's own numbers back.
template <size_t N>
struct ScaledColumn {
    int fileValues[N] = {};
    int tunable = 100;

    // Remembers row i's file value and returns it scaled.
    int load(size_t i, int fileValue) {
        fileValues[i] = fileValue;
        return ScaleByTunable(fileValue, tunable);
    }
    // The number to write for row i, whose value in memory is memoryValue.
    int fileValue(size_t i, int memoryValue) const { return FileValueFor(memoryValue, fileValues[i], tunable); }
};
