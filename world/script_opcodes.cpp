// The instruction set of the script library.
#include "world/script_opcodes.h"

#include <cstdlib>
#include <cstring>

namespace {
// Each entry gives the opcode, the whole record size in bytes including the 4-byte opcode, a
// mnemonic and a field layout. For example, portrait's 48 is 4 + 1 + 43.
const ScriptOpInfo kOps[] = {
    {1, 12, "message", "i i"},                // box (0-2, 10-12 filled only), message number
    {3, 8, "jump", "l"},
    {4, 88, "calc", "calc"},
    {5, 20, "if", "o o c l"},                 // a, b, relation, label
    {6, 12, "shop", "i i"},                   // number of goods, shop kind
    {7, 48, "portrait", "b s43"},             // box 1-3, picture
    {8, 24, "loadmap", "s20"},
    {9, 36, "goods", "b b s30"},              // slot, weapon flag, name
    {12, 20, "place", "i i i i"},             // skip, x, y, facing
    {13, 12, "view", "i i"},
    {14, 16, "walkplayer", "i i i"},
    {15, 32, "unlink", "s20 i i"},            // member, x, y
    {16, 4, "end", ""},
    {17, 52, "switch", "v i l l l l l l l l l l"},
    {18, 8, "jumpvar", "v"},
    {19, 12, "set", "v i"},
    {21, 8, "transition", "i"},
    {22, 24, "giveitem", "s20"},
    {23, 24, "takeitem", "s20"},
    {24, 24, "giveweapon", "s20"},
    {25, 24, "takeweapon", "s20"},
    {26, 84, "learn", "s20 s60"},
    {27, 84, "forget", "s20 s60"},
    {28, 8, "encounters", "i"},
    {29, 96, "actor", "i i i s80"},           // kind, a, b, name
    {30, 96, "actorwait", "i i i s80"},
    {31, 88, "removeactor", "i s80"},
    {32, 12, "scroll", "i i"},
    {33, 28, "join", "s20 i"},
    {34, 28, "leave", "s20 i"},
    {35, 24, "addencounter", "s20"},
    {36, 24, "removeencounter", "s20"},
    {37, 4, "clearencounters", ""},
    {38, 24, "enemy", "s20"},
    {39, 24, "ignore24", "x20"},
    {40, 36, "ignore36", "x32"},
    {41, 40, "tileset", "i s32"},             // bank 1-5, name
    {42, 36, "msgfile", "s32"},
    {43, 40, "keyword", "s32 i"},
    {44, 36, "folder", "s32"},
    {45, 124, "stage", "s30 s30 s30 s30"},    // folder, variable file, library, message file
    {46, 4, "battle", ""},
    {47, 8, "player", "i"},
    {48, 12, "ask", "i i"},                   // box 0-2, flag
    {49, 8, "answer", "v"},
    {50, 64, "switchactor", "s20 s32 i i"},
    {51, 64, "query", "s10 s34 v x4 i x4"},   // query, name, variable, weapon kind
    {52, 52, "call", "s48"},
    {53, 28, "money", "s16 o v"},
    {54, 52, "trigger", "s40 b x7"},
    {55, 48, "background", "s44"},
    {56, 52, "music", "s40 i x4"},            // name, mode
    {200, 4, "stop", ""},
};

// Record sizes indexed by opcode, 0 for numbers not in kOps, built once from the table so that
// ScriptRecordSize is a lookup; every opcode and size fits a byte.
struct SizeTable {
    uint8_t sizes[256] = {};
    SizeTable() {
        for (const ScriptOpInfo& info : kOps) sizes[info.op] = info.size;
    }
};
const SizeTable kSizes;
}  // namespace

const ScriptOpInfo* FindScriptOp(int32_t op) {
    // A linear search of kOps; null for an opcode it lacks.
    for (const ScriptOpInfo& info : kOps)
        if (info.op == op) return &info;
    return nullptr;
}

const ScriptOpInfo* FindScriptOpByMnemonic(const char* mnemonic) {
    // An exact strcmp match, returning the first matching entry.
    for (const ScriptOpInfo& info : kOps)
        if (std::strcmp(info.mnemonic, mnemonic) == 0) return &info;
    return nullptr;
}

// Negative values and values of 256 or more give 0, the same as undefined opcodes, which
// NextRecord logs and skips.
int ScriptRecordSize(int32_t op) { return op >= 0 && op < 256 ? kSizes.sizes[op] : 0; }

std::vector<ScriptField> ScriptOpFields(const ScriptOpInfo& info) {
    std::vector<ScriptField> fields;
    for (const char* p = info.layout; *p;) {
        // Spaces only separate fields.
        if (*p == ' ') {
            ++p;
            continue;
        }
        char kind = *p++;
        // b is one byte; every other letter without a count is four bytes.
        uint8_t size = kind == 'b' ? 1 : 4;
        if (kind == 's' || kind == 'x') {
            char* end = nullptr;
            // s and x read a decimal byte count after the letter: s43 gives 43, and the parse
            // resumes after the digits.
            size = uint8_t(std::strtol(p, &end, 10));
            p = end;
        }
        fields.push_back({kind, size});
    }
    return fields;
}
