// Reading the editor's picture tables.
#include "editor/map_object_tables.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/big5.h"
#include "base/file_io.h"
#include "media/error_log.h"
#include "world/stage.h"

NpcPicture g_npcImages[kPictureTableCapacity];
int g_npcImageCount = 0;
int g_npcImageIndex = 0;
A16Picture g_a16Images[kPictureTableCapacity];
int g_a16ImageCount = 0;
int g_a16ImageIndex = 0;

namespace {
// Files larger than this, or files that fail to read, leave their table empty.
constexpr size_t kLargestTable = 1u << 20;

// Whitespace-separated tokens of a bounded text.
class Tokens {
public:
    Tokens(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    // The next token, false at the end of the text.
    bool Next(std::string& out) {
        while (at_ < size_ && IsBlank(data_[at_])) ++at_;
        // NUL counts as a blank, so embedded zero bytes separate tokens like spaces do.
        if (at_ >= size_) return false;
        const size_t start = at_;
        while (at_ < size_ && !IsBlank(data_[at_])) ++at_;
        out.assign(reinterpret_cast<const char*>(data_ + start), at_ - start);
        return true;
    }
    // At most 11 characters, which is enough for "-2147483648". The whole token must be a base-10
    // number within int32, so "12x" fails. A token that fails is still consumed.
    bool NextNumber(int32_t& out) {
        std::string t;
        if (!Next(t) || t.size() > 11) return false;
        char* end = nullptr;
        const long long v = std::strtoll(t.c_str(), &end, 10);
        if (end == t.c_str() || *end != 0 || v < INT32_MIN || v > INT32_MAX) return false;
        out = int32_t(v);
        return true;
    }

private:
    static bool IsBlank(uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0; }
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// A name and a file of a row, refused when either does not fit its field.
bool TakeNames(Tokens& t, char (&name)[20], char (&file)[40], const char* table) {
    // Returns false only when the text runs out. A field that is too long (a 20-byte name fails,
    // since 20 >= 20) logs an error and empties both fields but returns true. LoadRows then skips
    // that row and keeps reading.
    std::string n, f;
    if (!t.Next(n) || !t.Next(f)) return false;
    if (n.size() >= sizeof name || f.size() >= sizeof file) {
        char line[160];
        std::snprintf(line, sizeof line, "%s: row %.19s refused, its name or file is too long", table, n.c_str());
        LogError(line);
        name[0] = file[0] = 0;
        return true;
    }
    std::memcpy(name, n.c_str(), n.size() + 1);
    std::memcpy(file, f.c_str(), f.size() + 1);
    return true;
}

int RowCount(Tokens& t) {
    int32_t count = 0;
    // A missing, malformed or negative count means zero rows.
    if (!t.NextNumber(count) || count < 0) return 0;
    return count;
}

template <typename Row>
int Find(const Row* rows, int count, const char* file) {
    // A null file finds nothing; otherwise the first matching row wins.
    if (!file) return -1;
    for (int i = 0; i < count; ++i)
        if (Big5EqualNoCase(rows[i].file, file)) return i;
    return -1;
}

void ReadTable(const char* format, void (*load)(const uint8_t*, size_t)) {
    char path[300];
    // The path is built from g_mapFolder into 300 bytes; snprintf truncates a longer path.
    std::snprintf(path, sizeof path, format, g_mapFolder);
    std::vector<uint8_t> bytes;
    // On failure the bytes are cleared, so load still runs with size 0. That empties the table,
    // and Tokens never reads data when size is 0.
    if (!ReadWholeFile(path, bytes, kLargestTable)) bytes.clear();
    load(bytes.data(), bytes.size());
}
}  // namespace

namespace {
// Reads the count and then the rows into a table emptied first; readRow takes one row's tokens
// and is false for a row that breaks the format. A row whose names were refused is skipped.
template <typename Row, typename ReadRow>
void LoadRows(const uint8_t* data, size_t size, Row (&rows)[kPictureTableCapacity], int& count, ReadRow readRow) {
    // The table is emptied before parsing, so a missing or broken file leaves zero rows.
    std::memset(rows, 0, sizeof rows);
    count = 0;
    Tokens t(data, size);
    const int listed = RowCount(t);
    // The file's count limits how many rows are read, and the capacity limits how many are kept: a
    // count of 250 keeps 200.
    for (int i = 0; i < listed && count < kPictureTableCapacity; ++i) {
        Row row{};
        int32_t ignored;
        // The leading number of each row is read and discarded. A row that breaks the format ends
        // the whole table, keeping the rows before it.
        if (!t.NextNumber(ignored) || !readRow(t, row)) break;
        // An empty file field marks a row whose names TakeNames refused.
        if (row.file[0]) rows[count++] = row;
    }
}
}  // namespace

void LoadNpcTableText(const uint8_t* data, size_t size) {
    LoadRows(data, size, g_npcImages, g_npcImageCount, [](Tokens& t, NpcPicture& row) {
        // An NPC row has two more numbers after its names, kept in spare.
        return TakeNames(t, row.name, row.file, "npc.ini") && t.NextNumber(row.spare[0]) && t.NextNumber(row.spare[1]);
    });
}

void LoadA16TableText(const uint8_t* data, size_t size) {
    LoadRows(data, size, g_a16Images, g_a16ImageCount,
             [](Tokens& t, A16Picture& row) { return TakeNames(t, row.name, row.file, "a16.ini"); });
}

void ReadMapObjectTables() {
    ReadTable("%s\\ini\\npc.ini", LoadNpcTableText);
    ReadTable("%s\\ini\\a16.ini", LoadA16TableText);
    // Both selections go back to the first row only after both tables are reread.
    g_npcImageIndex = 0;
    g_a16ImageIndex = 0;
}

int FindNpcImage(const char* file) { return Find(g_npcImages, g_npcImageCount, file); }
int FindA16Image(const char* file) { return Find(g_a16Images, g_a16ImageCount, file); }
