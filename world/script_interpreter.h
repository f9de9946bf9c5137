// RunScript, the script interpreter: runs the selected script's instructions until one hands
// control to a window or to a wait mode of the world, or executes one given instruction.
#pragma once
#include "world/script_files.h"
#include "world/script_host.h"

// Instructions one call runs at most; a script that loops without stopping yields there and goes
// on from the same place on the next call.
constexpr int kScriptInstructionBudget = 100000;

// Runs instructions against host: with no record from the library's position until one stops
// the call, with a record that one instruction. Returns 1 after the end of an event, 5 after a
// scroll, otherwise 0; 0 at once when no library is open. A truncated library, a jump or script
// offset outside the library ends the event with a line in "error.log". budget is the number of
// instructions after which the call yields.
int RunScript(ScriptHost& host, const ScriptInstruction* record, int budget = kScriptInstructionBudget);

// The same against the game itself (defined by the Win32 shell).
int RunScript(const ScriptInstruction* record);

// Forgets the place a call instruction remembered (the library closed).
void ForgetScriptCall();
