// The script text form's assembler and disassembler.
#include "tools/formats/script_text.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <type_traits>
#include <utility>

#include "base/byte_writer.h"
#include "world/map_records.h"
#include "world/script_files.h"
#include "world/script_opcodes.h"

namespace {
// These are the byte pairs of a double-byte encoding: a lead byte in 0x81-0xFE and a trail byte in
// 0x40-0x7E or 0xA1-0xFE. Quoting keeps a pair whole, so a trail byte equal to a quote or a
// backslash is not read as one.
bool IsLead(uint8_t c) { return c >= 0x81 && c <= 0xFE; }
bool IsTrail(uint8_t c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0xA1 && c <= 0xFE); }
bool IsPair(const std::string& s, size_t i) {
    return i + 1 < s.size() && IsLead(uint8_t(s[i])) && IsTrail(uint8_t(s[i + 1]));
}

// ---- Tokens --------------------------------------------------------------------------------

struct Token {
    enum Kind { Word, String, Char } kind;
    std::string text;  // a word, the string's bytes, or the character
};

// Splits one line into tokens (blanks and commas separate; ";" outside quotes ends the line).
bool Tokenize(const std::string& line, std::vector<Token>& out, std::string& error) {
    // Spaces, tabs, commas and carriage returns only separate tokens, so a,b and a b give the same
    // two words.
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == ',' || c == '\r') {
            ++i;
        } else if (c == ';') {
            break;
        } else if (c == '"' || c == '\'') {
            const char quote = c;
            std::string text;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (IsPair(line, i)) {
                    text += line.substr(i, 2);
                    i += 2;
                } else if (line[i] == quote) {
                    closed = true;
                    ++i;
                    break;
                } else if (line[i] == '\\' && i + 1 < line.size()) {
                    const char e = line[i + 1];
                    if (e == 'x' && i + 3 < line.size()) {
                        text += char(std::strtol(line.substr(i + 2, 2).c_str(), nullptr, 16));
                        i += 4;
                    } else {
                        text += e;
                        i += 2;
                    }
                } else {
                    text += line[i++];
                }
            }
            if (!closed) {
                error = "unterminated text";
                return false;
            }
            out.push_back({quote == '"' ? Token::String : Token::Char, text});
        } else {
            // A word runs to the next separator or ';'; a quote inside a word is part of it.
            size_t j = i;
            while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != ',' && line[j] != ';' &&
                   line[j] != '\r')
                ++j;
            out.push_back({Token::Word, line.substr(i, j - i)});
            i = j;
        }
    }
    return true;
}

// Base 0 reads 0x as hexadecimal, a leading 0 as octal and anything else as decimal. The whole
// text must be used and must lie from INT32_MIN to UINT32_MAX, so 0xFFFFFFFF is accepted and later
// written as the int32 -1.
bool ParseNumber(const std::string& s, int64_t& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 0);
    if (errno || *end || v < INT32_MIN || v > int64_t(UINT32_MAX)) return false;
    out = v;
    return true;
}

// "vN": variable N.
bool ParseVariable(const std::string& s, int64_t& out) {
    // v alone is refused by the size test; N is any non-negative number that ParseNumber takes.
    return s.size() > 1 && s[0] == 'v' && ParseNumber(s.substr(1), out) && out >= 0;
}

// "Lk": label k.
bool ParseLabelNumber(const std::string& s, int64_t& out) {
    return s.size() > 1 && s[0] == 'L' && ParseNumber(s.substr(1), out) && out >= 0 && out < kLabelCount;
}

// ---- Assembler -----------------------------------------------------------------------------

// Label numbers of one script: explicit "Lk" and named labels, which take the free numbers.
class Labels {
public:
    // Only Lk names mark a number used; any other name is ignored, because the look-ahead in
    // AssembleScripts passes every word here.
    void Reserve(const std::string& name) {
        int64_t k;
        if (ParseLabelNumber(name, k)) used_.insert(int(k));
    }
    // The number of a label name; -1 when no number is left.
    int Number(const std::string& name) {
        int64_t k;
        if (ParseLabelNumber(name, k)) return int(k);
        auto it = named_.find(name);
        if (it != named_.end()) return it->second;
        while (next_ < kLabelCount && used_.count(next_)) ++next_;
        if (next_ >= kLabelCount) return -1;
        used_.insert(next_);
        return named_[name] = next_++;
    }

private:
    std::set<int> used_;
    std::map<std::string, int> named_;
    int next_ = 0;
};

// ASCII letters, digits and underscores, not starting with a digit; L3 also passes, and Number
// then reads it as label 3.
bool IsLabelName(const std::string& s) {
    if (s.empty() || !(std::isalpha(uint8_t(s[0])) || s[0] == '_')) return false;
    for (char c : s)
        if (!(std::isalnum(uint8_t(c)) || c == '_')) return false;
    return true;
}

class Assembler {
public:
    explicit Assembler(Labels& labels) : labels_(labels) {}
    std::string error;

    // Appends the record of one instruction line to out.
    bool Instruction(const std::vector<Token>& t, ByteWriter& out) {
        const std::string& m = t[0].text;
        // op N writes only the 4-byte opcode, with no size check.
        if (m == "op") {
            int64_t op;
            if (t.size() != 2 || !ParseNumber(t[1].text, op)) return Fail("op takes one opcode number");
            out.i32(int32_t(op));
            return true;
        }
        if (m == "record") return Record(t, out);
        const ScriptOpInfo* info = FindScriptOpByMnemonic(m.c_str());
        if (!info) return Fail("unknown instruction " + m);
        const size_t start = out.size();
        out.i32(info->op);
        const bool ok = std::strcmp(info->layout, "calc") == 0 ? Calc(t, out) : Fields(*info, t, out);
        // The record must come out exactly the table's size for the opcode, padding included.
        if (ok && out.size() - start != info->size) return Fail("record of " + m + " has the wrong size");
        return ok;
    }

private:
    bool Fail(const std::string& what) {
        error = what;
        return false;
    }

    // The raw form: the opcode, then hexadecimal for the bytes after it, which must equal the
    // record size less the 4 opcode bytes. An unknown opcode has size 0 and fails; with no hex
    // token, only a 4-byte record passes.
    bool Record(const std::vector<Token>& t, ByteWriter& out) {
        int64_t op;
        if (t.size() < 2 || !ParseNumber(t[1].text, op)) return Fail("record takes an opcode and hexadecimal bytes");
        out.i32(int32_t(op));
        std::vector<uint8_t> bytes;
        if (t.size() > 2 && !Hex(t[2].text, bytes)) return Fail("bad hexadecimal bytes");
        const int size = ScriptRecordSize(int32_t(op));
        if (size == 0 || bytes.size() != size_t(size - 4)) return Fail("record bytes do not match the opcode's size");
        out.bytes(bytes.data(), bytes.size());
        return true;
    }

    // Kinds: c takes a one-character 'x' as its byte; o takes #N as N | 0x8000 (so #5 gives
    // 0x8005) or vN as N; v takes vN; l takes a label name; every kind takes a plain number.
    bool Value(const Token& t, char kind, int64_t& v) {
        if (t.kind == Token::Char && kind == 'c' && t.text.size() == 1) {
            v = uint8_t(t.text[0]);
            return true;
        }
        if (t.kind != Token::Word) return Fail("expected a number, got text");
        const std::string& s = t.text;
        if (kind == 'o' && s.size() > 1 && s[0] == '#' && ParseNumber(s.substr(1), v) && v >= 0 && v <= 0x7FFF) {
            v |= 0x8000;
            return true;
        }
        if ((kind == 'o' || kind == 'v') && ParseVariable(s, v)) return true;
        if (ParseNumber(s, v)) return true;
        if (kind == 'l' && IsLabelName(s)) {
            v = labels_.Number(s);
            // Fail returns false, so when no label number is left the result is false with the
            // error set.
            return v >= 0 || Fail("too many labels");
        }
        return Fail("bad operand " + s);
    }

    // Walks the opcode's field table: x fields are zero padding and take no operand, s a quoted
    // text in a fixed field, b one byte, and any other kind a 32-bit value.
    bool Fields(const ScriptOpInfo& info, const std::vector<Token>& t, ByteWriter& out) {
        size_t next = 1;
        for (const ScriptField& f : ScriptOpFields(info)) {
            if (f.kind == 'x') {
                out.zeros(f.size);
                continue;
            }
            if (next >= t.size()) return Fail(std::string(info.mnemonic) + " needs more operands");
            const Token& tok = t[next++];
            if (f.kind == 's') {
                if (tok.kind != Token::String) return Fail("expected a \"text\"");
                if (tok.text.size() > f.size) return Fail("text longer than its field of " + std::to_string(f.size));
                out.fixed(tok.text, f.size);
                continue;
            }
            int64_t v;
            if (!Value(tok, f.kind, v)) return false;
            if (f.kind == 'b')
                out.u8(uint8_t(v));
            else
                out.i32(int32_t(v));
        }
        // Leftover tokens are an error, so operand counts must match exactly.
        if (next != t.size()) return Fail(std::string(info.mnemonic) + " has too many operands");
        return true;
    }

    // calc vD = x op x op x ...
    bool Calc(const std::vector<Token>& t, ByteWriter& out) {
        // Tokens: calc, vD, =, the first operand, then operator and operand pairs, so the count
        // less 4 is even. calc v1 = v2 + #3 has one pair.
        if (t.size() < 4 || t[2].text != "=" || (t.size() - 4) % 2 != 0) return Fail("calc takes vD = x op x ...");
        const size_t pairs = (t.size() - 4) / 2;
        if (pairs > size_t(kArithmeticMaxPairs)) return Fail("calc takes at most nine operators");
        int64_t dest, first;
        if (!Value(t[1], 'v', dest) || !Value(t[3], 'o', first)) return false;
        // The record holds the slot count 2 + 2 * pairs, the destination and the first operand;
        // the example writes 4, 1 and 2, then '+' and 0x8003.
        out.i32(int32_t(2 + 2 * pairs)).i32(int32_t(dest)).i32(int32_t(first));
        for (size_t p = 0; p < pairs; ++p) {
            const std::string& op = t[4 + 2 * p].text;
            int64_t x;
            if (op.size() != 1) return Fail("an operator is one character");
            if (!Value(t[5 + 2 * p], 'o', x)) return false;
            out.i32(uint8_t(op[0])).i32(int32_t(x));
        }
        // Unused pairs are zero, so every calc record has the table's size, which Instruction
        // checks.
        out.zeros(8 * (kArithmeticMaxPairs - pairs));
        return true;
    }

    // Odd lengths fail, and each two characters must parse wholly as hexadecimal.
    static bool Hex(const std::string& s, std::vector<uint8_t>& out) {
        if (s.size() % 2) return false;
        for (size_t i = 0; i < s.size(); i += 2) {
            char* end = nullptr;
            const std::string two = s.substr(i, 2);
            const long v = std::strtol(two.c_str(), &end, 16);
            if (*end) return false;
            out.push_back(uint8_t(v));
        }
        return true;
    }

    Labels& labels_;
};

// One script being assembled.
struct ScriptCode {
    int number = 0;
    std::string name;
    std::vector<uint8_t> code;  // after the label table
    std::map<int, size_t> labelAt;  // label -> code offset
    std::map<int, int64_t> labelFile;  // label -> file offset given by .label
    Labels labels;
    std::vector<std::pair<int, std::string>> uses;  // for "label used but not defined"
};

// Like Assembler::Hex, for .bytes lines.
bool HexBytes(const std::string& s, std::vector<uint8_t>& out) {
    if (s.size() % 2) return false;
    for (size_t i = 0; i < s.size(); i += 2) {
        char* end = nullptr;
        const std::string two = s.substr(i, 2);
        out.push_back(uint8_t(std::strtol(two.c_str(), &end, 16)));
        if (*end) return false;
    }
    return true;
}
}  // namespace

// One pass over the lines: directives fill the variables, messages and names, each .script starts
// a new ScriptCode, and other lines append to the latest one. The three files are laid out after
// the last line.
bool AssembleScripts(const std::string& text, ScriptFiles& out, std::string& error) {
    int32_t vars[kScriptVarCount] = {};
    std::map<int, std::pair<std::string, std::string>> messages;  // key, text
    std::vector<ScriptCode> scripts;
    std::map<int, std::string> names;
    // The library's first word, kScriptCount unless .count changes it.
    int32_t count = kScriptCount;
    std::set<int> defined;

    size_t pos = 0;
    int lineNumber = 0;
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(lineNumber) + ": " + what;
        return false;
    };
    // <= lets a last line without a newline through; text ending in a newline yields one more,
    // empty line, which is skipped.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        std::vector<Token> t;
        std::string tokenError;
        if (!Tokenize(line, t, tokenError)) return fail(tokenError);
        if (t.empty()) continue;
        const std::string& head = t[0].text;
        int64_t a = 0, b = 0;
        // A line starting with quoted text is refused.
        if (t[0].kind != Token::Word) return fail("a line starts with a word");
        if (head == ".var") {
            if (t.size() != 3 || !ParseNumber(t[1].text, a) || !ParseNumber(t[2].text, b) || a < 0 || a >= kScriptVarCount)
                return fail(".var takes a variable 0-499 and a value");
            vars[a] = int32_t(b);
        } else if (head == ".message") {
            if (t.size() != 4 || !ParseNumber(t[1].text, a) || a < 0 || a >= kMessageCount ||
                t[2].kind != Token::String || t[3].kind != Token::String)
                return fail(".message takes a number 0-999, a \"speaker\" and a \"text\"");
            if (t[2].text.size() > size_t(kSpeakerKeySize)) return fail("speaker key longer than its field of 20");
            // A later .message with the same number replaces the earlier one.
            messages[int(a)] = {t[2].text, t[3].text};
        } else if (head == ".count") {
            if (t.size() != 2 || !ParseNumber(t[1].text, a)) return fail(".count takes a number");
            // Only sets the library's first word; it does not limit the scripts.
            count = int32_t(a);
        } else if (head == ".script" || head == ".name") {
            if (t.size() != 3 || !ParseNumber(t[1].text, a) || a < 1 || a > kScriptCount || t[2].kind != Token::String)
                return fail(head + " takes a script number 1-256 and a \"name\"");
            if (t[2].text.size() > size_t(kScriptNameSize)) return fail("script name longer than its field of 40");
            if (head == ".name") {
                // A name for a script with no code; a .script of the same number wins at output.
                names[int(a)] = t[2].text;
                continue;
            }
            if (!defined.insert(int(a)).second) return fail("script " + std::to_string(a) + " defined twice");
            scripts.emplace_back();
            scripts.back().number = int(a);
            scripts.back().name = t[2].text;
            // Explicit label numbers are known before the named ones take theirs.
            for (size_t p = pos, n = lineNumber; p < text.size();) {
                size_t e = text.find('\n', p);
                if (e == std::string::npos) e = text.size();
                std::vector<Token> lt;
                std::string ignored;
                Tokenize(text.substr(p, e - p), lt, ignored);
                p = e + 1;
                ++n;
                if (!lt.empty() && lt[0].text == ".script") break;
                // The .label number comes bare, so L is put before it.
                if (lt.size() >= 2 && lt[0].text == ".label") scripts.back().labels.Reserve("L" + lt[1].text);
                for (const Token& tok : lt)
                    if (tok.kind == Token::Word) {
                        std::string w = tok.text;
                        if (!w.empty() && w.back() == ':') w.pop_back();
                        scripts.back().labels.Reserve(w);
                    }
            }
        } else {
            if (scripts.empty()) return fail("instructions before the first .script");
            ScriptCode& s = scripts.back();
            // A label definition stands alone on its line, as name:.
            if (head.size() > 1 && head.back() == ':' && t.size() == 1) {
                const std::string name = head.substr(0, head.size() - 1);
                if (!IsLabelName(name)) return fail("bad label " + name);
                const int k = s.labels.Number(name);
                if (k < 0) return fail("too many labels");
                // A position is refused for a number already placed or already given by .label.
                if (s.labelAt.count(k) || s.labelFile.count(k)) return fail("label " + name + " defined twice");
                // Stored relative to the code and turned into a file offset when the library is
                // laid out.
                s.labelAt[k] = s.code.size();
            } else if (head == ".label") {
                if (t.size() != 3 || !ParseNumber(t[1].text, a) || a < 0 || a >= kLabelCount || !ParseNumber(t[2].text, b))
                    return fail(".label takes a label 0-499 and a file offset");
                s.labels.Reserve("L" + std::to_string(a));
                // An absolute file offset, written as given.
                s.labelFile[int(a)] = b;
            } else if (head == ".bytes") {
                std::vector<uint8_t> bytes;
                if (t.size() != 2 || !HexBytes(t[1].text, bytes)) return fail(".bytes takes hexadecimal bytes");
                s.code.insert(s.code.end(), bytes.begin(), bytes.end());
            } else {
                ByteWriter w;
                // A fresh Assembler for each line shares the script's Labels, so names keep their
                // numbers across lines.
                Assembler as(s.labels);
                if (!as.Instruction(t, w)) return fail(as.error);
                s.code.insert(s.code.end(), w.data().begin(), w.data().end());
            }
        }
    }

    ByteWriter lib;
    // Library: the count, a fixed name field for each script number, an offset for each script,
    // then each script's label table followed by its code, in the order the scripts appear in the
    // text.
    lib.i32(count);
    for (int n = 1; n <= kScriptCount; ++n) {
        std::string name = names.count(n) ? names[n] : "";
        for (const ScriptCode& s : scripts)
            if (s.number == n) name = s.name;
        lib.fixed(name, kScriptNameSize);
    }
    const size_t offsetsAt = lib.size();
    lib.zeros(kScriptCount * 4);
    for (const ScriptCode& s : scripts) {
        const size_t start = lib.size();
        // Script n's offset slot is the (n-1)th, patched now that the start is known.
        lib.patch32(offsetsAt + 4 * size_t(s.number - 1), uint32_t(start));
        const size_t codeAt = start + kLabelTableSize;
        for (int k = 0; k < kLabelCount; ++k) {
            int64_t offset = 0;
            // Example: a script at 20000 with a label 12 bytes into its code gets 20000 +
            // kLabelTableSize + 12. A .label entry wins over a position, and an undefined label
            // stays 0.
            if (s.labelAt.count(k)) offset = int64_t(codeAt + s.labelAt.at(k));
            if (s.labelFile.count(k)) offset = s.labelFile.at(k);
            lib.i32(int32_t(offset));
        }
        lib.bytes(s.code.data(), s.code.size());
    }

    ByteWriter var;
    for (int32_t v : vars) var.i32(v);

    ByteWriter msg;
    // The message index is zeroed first; each entry holds the text's offset, its length and, from
    // byte 8, the speaker key. The texts are appended after the index in message-number order.
    msg.zeros(kMessageIndexSize);
    for (const auto& [m, entry] : messages) {
        const size_t at = msg.size();
        msg.bytes(entry.second.data(), entry.second.size());
        msg.patch32(size_t(m) * kMessageIndexEntrySize, uint32_t(at));
        msg.patch32(size_t(m) * kMessageIndexEntrySize + 4, uint32_t(entry.second.size()));
        std::memcpy(msg.data().data() + size_t(m) * kMessageIndexEntrySize + 8, entry.first.data(),
                    entry.first.size());
    }

    out.library = std::move(lib.data());
    out.variables = std::move(var.data());
    out.messages = std::move(msg.data());
    return true;
}

// ---- Disassembler --------------------------------------------------------------------------

namespace {
// Keeps double-byte pairs raw, escapes quote and backslash, and writes other control or high bytes
// as \xHH, for example 0x0A as \x0a, so Tokenize reads back the same bytes.
std::string Quote(const uint8_t* p, size_t n) {
    std::string s(reinterpret_cast<const char*>(p), n);
    std::string out = "\"";
    for (size_t i = 0; i < s.size();) {
        if (IsPair(s, i)) {
            out += s.substr(i, 2);
            i += 2;
            continue;
        }
        const uint8_t c = uint8_t(s[i++]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

// The text up to the field's first zero byte, or the whole field if it has none.
std::string QuoteField(const uint8_t* p, size_t size) {
    size_t n = 0;
    while (n < size && p[n]) ++n;
    return Quote(p, n);
}

std::string HexOf(const uint8_t* p, size_t n) {
    std::string out;
    char two[4];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(two, sizeof two, "%02x", p[i]);
        out += two;
    }
    return out;
}

// Little-endian.
int32_t Le32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24));
}

// The inverse of Assembler::Value: 0x8005 as an o operand prints #5, and 5 prints v5; labels in
// range print as Lk; printable characters other than space, quote and backslash print as 'c';
// everything else prints as decimal.
std::string Operand(int32_t v, char kind) {
    if (kind == 'o' && (v & ~0x7FFF) == 0x8000) return "#" + std::to_string(v & 0x7FFF);
    if ((kind == 'o' || kind == 'v') && v >= 0 && v < 0x8000) return "v" + std::to_string(v);
    if (kind == 'l' && v >= 0 && v < kLabelCount) return "L" + std::to_string(v);
    if (kind == 'c' && v > 0x20 && v < 0x7F && v != '\'' && v != '\\') return std::string("'") + char(v) + "'";
    return std::to_string(v);
}

// The readable form of one record.
std::string Pretty(const ScriptOpInfo& info, const uint8_t* r) {
    std::string line = info.mnemonic;
    if (std::strcmp(info.layout, "calc") == 0) {
        // calc's slot count is at r + 4, the destination at r + 8 and the first operand at r + 12;
        // pair k/2 sits at r + 4k + 8 and r + 4k + 12, so a count of 4 prints one pair.
        int32_t count = Le32(r + 4);
        line += " " + Operand(Le32(r + 8), 'v') + " = " + Operand(Le32(r + 12), 'o');
        for (int k = 2; k < count && k <= 2 * kArithmeticMaxPairs; k += 2) {
            const int32_t op = Le32(r + 4 * k + 8);
            // An unprintable operator prints as ?, which reassembles to different bytes, so
            // Instruction falls back to the record form.
            line += " " + (op > 0x20 && op < 0x7F ? std::string(1, char(op)) : std::string("?"));
            line += " " + Operand(Le32(r + 4 * k + 12), 'o');
        }
        return line;
    }
    size_t at = 4;
    bool first = true;
    for (const ScriptField& f : ScriptOpFields(info)) {
        // Padding fields print nothing but still advance at.
        if (f.kind != 'x') {
            line += first ? " " : ", ";
            first = false;
        }
        if (f.kind == 's')
            line += QuoteField(r + at, f.size);
        else if (f.kind == 'b')
            line += std::to_string(r[at]);
        else if (f.kind != 'x')
            line += Operand(Le32(r + at), f.kind);
        at += f.size;
    }
    return line;
}

// The text of one record that assembles back to exactly its bytes.
std::string Instruction(const ScriptOpInfo& info, const uint8_t* r) {
    // The pretty line is reassembled with fresh labels and kept only if it gives back the same
    // bytes. Nonzero padding, or a calc count that is not 2 + 2 * pairs, fails the check, and the
    // record form is used instead.
    const std::string line = Pretty(info, r);
    std::vector<Token> t;
    std::string error;
    Labels labels;
    Assembler as(labels);
    ByteWriter w;
    if (Tokenize(line, t, error) && as.Instruction(t, w) && w.size() == info.size &&
        std::memcmp(w.data().data(), r, info.size) == 0)
        return line;
    return "record " + std::to_string(info.op) + " " + HexOf(r + 4, info.size - 4u);
}
}  // namespace

// Emits .var lines, then .message lines, then .count and the names of scripts without code, then
// each script in file order, as text that AssembleScripts reads back.
std::string DisassembleScripts(const ScriptFiles& files) {
    std::string out;
    auto line = [&](const std::string& s) { out += s + "\n"; };

    if (files.variables.size() >= kVariableFileSize) {
        for (int v = 0; v < kScriptVarCount; ++v) {
            const int32_t value = Le32(files.variables.data() + 4 * v);
            // Zero variables are left out, since the assembler starts them at 0.
            if (value) line(".var " + std::to_string(v) + " " + std::to_string(value));
        }
    }
    const std::vector<uint8_t>& msg = files.messages;
    if (msg.size() >= kMessageIndexSize) {
        for (int m = 0; m < kMessageCount; ++m) {
            const uint8_t* e = msg.data() + size_t(m) * kMessageIndexEntrySize;
            const int32_t offset = Le32(e), length = Le32(e + 4);
            // An offset, a length and a first key byte that are all zero mean no message.
            if (offset == 0 && length == 0 && e[8] == 0) continue;
            // The bounds test is written so offset + length cannot overflow; a bad entry becomes a
            // comment line.
            if (offset < 0 || length < 0 || size_t(offset) > msg.size() || size_t(length) > msg.size() - size_t(offset)) {
                line("; message " + std::to_string(m) + " lies outside the file");
                continue;
            }
            line(".message " + std::to_string(m) + " " + QuoteField(e + 8, kSpeakerKeySize) + " " +
                 Quote(msg.data() + offset, size_t(length)));
        }
    }

    const std::vector<uint8_t>& lib = files.library;
    if (lib.size() < kLibraryHeaderSize) {
        line("; the library is shorter than its header");
        return out;
    }
    const int32_t count = Le32(lib.data());
    // .count is written only when it differs from the assembler's default.
    if (count != kScriptCount) line(".count " + std::to_string(count));
    std::map<size_t, int> starts;  // offset -> script number, in file order
    for (int n = 1; n <= kScriptCount; ++n) {
        const int32_t offset = Le32(lib.data() + kLibraryOffsetsOffset + 4 * (n - 1));
        const uint8_t* name = lib.data() + kLibraryNamesOffset + size_t(n - 1) * kScriptNameSize;
        // A start must lie past the header with room for the label table; a second script at an
        // offset already taken is not listed, and only its name is kept.
        const bool valid = offset >= int32_t(kLibraryHeaderSize) && size_t(offset) + kLabelTableSize <= lib.size();
        if (valid && !starts.count(size_t(offset))) {
            starts[size_t(offset)] = n;
            continue;
        }
        if (offset != 0) line("; script " + std::to_string(n) + " at offset " + std::to_string(offset) + " is not listed");
        if (name[0]) line(".name " + std::to_string(n) + " " + QuoteField(name, kScriptNameSize));
    }
    for (auto it = starts.begin(); it != starts.end(); ++it) {
        const int n = it->second;
        const size_t start = it->first;
        auto next = std::next(it);
        // A script ends where the next one in file order starts, but never before the end of its
        // own label table, or at the library's end.
        const size_t end = next == starts.end() ? lib.size() : std::max(next->first, start + kLabelTableSize);
        line(".script " + std::to_string(n) + " " + QuoteField(lib.data() + kLibraryNamesOffset + size_t(n - 1) * kScriptNameSize, kScriptNameSize));
        const size_t codeAt = start + kLabelTableSize;
        // Instruction starts, to place the labels.
        std::vector<size_t> at;
        // First pass: record starts, stepping by the record size when it is known and fits, and
        // otherwise by 4 bytes or by the rest.
        for (size_t p = codeAt; p < end;) {
            at.push_back(p);
            const int32_t op = end - p >= 4 ? Le32(lib.data() + p) : 0;
            const int size = end - p >= 4 ? ScriptRecordSize(op) : 0;
            p += size && size_t(size) <= end - p ? size_t(size) : (end - p >= 4 ? 4 : end - p);
        }
        std::multimap<size_t, int> labelsAt;
        for (int k = 0; k < kLabelCount; ++k) {
            const int32_t offset = Le32(lib.data() + start + 4 * size_t(k));
            // 0 means no label, which is what the assembler writes for undefined ones.
            if (offset == 0) continue;
            // A label on a record start or at the script's end prints as Lk:. Any other offset,
            // negative ones included, prints as .label with its raw value, which reassembles the
            // same.
            const bool onInstruction = (offset >= 0 && size_t(offset) == end) ||
                                       std::binary_search(at.begin(), at.end(), size_t(uint32_t(offset)));
            if (offset >= 0 && onInstruction)
                labelsAt.emplace(size_t(offset), k);
            else
                line("    .label " + std::to_string(k) + " " + std::to_string(offset));
        }
        auto labels = [&](size_t p) {
            auto range = labelsAt.equal_range(p);
            for (auto l = range.first; l != range.second; ++l) line("L" + std::to_string(l->second) + ":");
        };
        for (size_t p = codeAt; p < end;) {
            labels(p);
            // Fewer than 4 bytes left go out raw.
            if (end - p < 4) {
                line("    .bytes " + HexOf(lib.data() + p, end - p));
                break;
            }
            const int32_t op = Le32(lib.data() + p);
            const ScriptOpInfo* info = FindScriptOp(op);
            if (!info) {
                // An unknown opcode prints as op N, and the next 4 bytes are read as a new record.
                line("    op " + std::to_string(op));
                p += 4;
                continue;
            }
            // A record cut short by the script's end goes out as raw bytes.
            if (info->size > end - p) {
                line("    .bytes " + HexOf(lib.data() + p, end - p));
                break;
            }
            line("    " + Instruction(*info, lib.data() + p));
            p += info->size;
        }
        // Labels at the end offset follow the last record, which is where the assembler places
        // them too.
        labels(end);
    }
    return out;
}
