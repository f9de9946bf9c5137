// The script text form: an assembler from readable text to a stage's script library, variable
// file and message file, and a disassembler that prints them back in the same form.
//
// Texts are Big5 (the tools convert their UTF-8 files at the boundary). One statement a line,
// ";" starts a comment:
//
//   .var 3 100                      variable 3 starts at 100 (the others at 0)
//   .message 0 "阿明" "你好~N再見"   message 0 with its speaker key and text
//   .count 12                       the library's count field (256 when not given)
//   .script 241 "開場"              script 241 with its name; its instructions follow
//   loop:                           a label (named labels get the free numbers; L7: is label 7)
//   calc v1 = v1 + #1               operands: #n a literal, vN a variable, a plain number as stored
//   if v1, #10, '<', loop
//   message 0, 0
//   end
//   .name 5 "空"                    a name without a script
//   .label 3 20000                  a label table entry given as a file offset
//   op 57                           an undefined opcode
//   record 3 05000000               an opcode with its operand bytes in hexadecimal
//   .bytes 0102                     raw bytes
//
// Each defined opcode has a mnemonic (world/script_opcodes.cpp) and takes its fields in record
// order: numbers, "texts", 'c' characters, labels.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct ScriptFiles {
    std::vector<uint8_t> library;
    std::vector<uint8_t> variables;  // 2000 bytes
    std::vector<uint8_t> messages;
};

// Assembles text into out. False with error set to "line N: what" on the first fault.
bool AssembleScripts(const std::string& text, ScriptFiles& out, std::string& error);

// Prints the files as text that assembles back to the same bytes (for files this assembler
// wrote; other files print as far as they can be read, with comments where they cannot).
std::string DisassembleScripts(const ScriptFiles& files);
