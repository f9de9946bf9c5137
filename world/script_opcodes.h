// The instruction set of the script library: each opcode's record size, its mnemonic in the
// script text form and the layout of its operand record.
#pragma once
#include <cstdint>
#include <vector>

// One operand field of a record, in record order starting at offset 4.
struct ScriptField {
    char kind;     // 'i' int32, 'o' evaluated operand, 'v' variable number, 'l' label number,
                   // 'c' int32 holding a character, 'b' byte, 's' NUL-terminated text, 'x' unused
    uint8_t size;  // bytes in the record
};

struct ScriptOpInfo {
    int32_t op;
    uint8_t size;          // record size, opcode included
    const char* mnemonic;  // name in the script text form
    const char* layout;    // fields: "i o v l c b" one letter each, "s20" a 20-byte text,
                           // "x4" 4 unused bytes; "calc" the arithmetic record
};

// The opcode's entry, or null for an undefined opcode.
[[nodiscard]] const ScriptOpInfo* FindScriptOp(int32_t op);
// The entry with that mnemonic, or null.
[[nodiscard]] const ScriptOpInfo* FindScriptOpByMnemonic(const char* mnemonic);
// Record size of op with its opcode, 0 for an undefined opcode.
[[nodiscard]] int ScriptRecordSize(int32_t op);
// The fields of a layout other than "calc".
[[nodiscard]] std::vector<ScriptField> ScriptOpFields(const ScriptOpInfo& info);

// The arithmetic record: count at +4, destination at +8, first value at +12, then up to nine
// pairs of operator and operand.
constexpr int32_t kScriptOpArithmetic = 4;
constexpr int kArithmeticMaxPairs = 9;
