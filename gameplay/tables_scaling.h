// Scaling of table values by the tunables as the tables load, and the way back for the writers.
#pragma once
#include <algorithm>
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

// A row edit: a row inserted at index at (the rows from at on moved up one place), or the row at
// index at deleted (the later rows moved down one place); None when no row moved.
struct RowMove {
    enum Kind { None, Inserted, Deleted } kind = None;
    int at = 0;
};

// One scaled column of a table: the numbers its file held per row, and the tunable applied to
// them, so that the writer can give the file's own numbers back. A slot holding 0 keeps nothing:
// it is written as its value loads.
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

    // Moves the file values with the rows that move moved, among the slots first to end - 1 in
    // rows of width slots each: an inserted row keeps nothing and the last row's values drop
    // off; a deleted row's values go and the last row keeps nothing. A move outside is ignored.
    void move(RowMove m, size_t first, size_t end, size_t width = 1) {
        if (m.kind == RowMove::None || m.at < 0 || width == 0 || end > N || first > end) return;
        const size_t at = first + size_t(m.at) * width;
        if (at >= end || end - at < width) return;
        int* const from = fileValues + at;
        int* const last = fileValues + end;
        if (m.kind == RowMove::Inserted) {
            std::copy_backward(from, last - width, last);
            std::fill(from, from + width, 0);
        } else {
            std::copy(from + width, last, from);
            std::fill(last - width, last, 0);
        }
    }
};
