// Times RunScript on a tight arithmetic loop (an add and a compare-and-jump per round) and prints
// instructions per second, beside the same loop compiled to machine code in the same run.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/script_recording_host.h"
#include "tools/formats/script_text.h"
#include "world/script_files.h"
#include "world/script_interpreter.h"
#include "world/stage.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kRounds = 5;
constexpr int kLoops = 2000000;  // two instructions each, then the end of the event

// Runs the measurement kRounds times and keeps the shortest time, so one slow round from outside
// noise does not count.
double Best(double (*run)()) {
    double best = 1e9;
    for (int i = 0; i < kRounds; ++i) best = std::min(best, run());
    return best;
}

// AssembleScripts fills this once in main; each timed round loads its library and variables again,
// so v1 starts from its loaded value and v2 holds kLoops every time.
ScriptFiles g_files;

double Interpreted() {
    LoadScriptLibraryBytes(g_files.library);
    LoadVariableBytes(g_files.variables.data(), g_files.variables.size());
    RecordingScriptHost host;
    SelectScript(1);
    auto start = Clock::now();
    // RunScript is called until it returns nonzero, which ends the timing once the script's end
    // instruction runs after v1 reaches v2.
    while (RunScript(host, nullptr) == 0) {
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // v1 counts the loop's rounds, so any other value means the interpreter did not run the loop
    // as assembled.
    if (g_scriptVars[1] != kLoops) std::printf("wrong result %d\n", g_scriptVars[1]);
    return seconds;
}

// Being volatile, the limit is read on every compare, so the compiler cannot work out the count
// ahead and drop the loop.
volatile int g_limit = kLoops;
double Compiled() {
    auto start = Clock::now();
    int v = 0;
    do {
        v = v + 1;
        // The empty asm with a read-write register operand hides v from the optimizer, so each add
        // is really done.
        asm volatile("" : "+r"(v));
    } while (v < g_limit);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (v != kLoops) std::printf("wrong result %d\n", v);
    return seconds;
}
}  // namespace

int main() {
    std::string error;
    // The text sets variable 2 to kLoops and makes script 1 add one to v1 and jump back to L0
    // while v1 is below v2; for example, with v1 at 0 the jump is taken 1999999 times.
    const std::string text = ".var 2 " + std::to_string(kLoops) +
                             "\n.script 1 \"loop\"\nL0:\n calc v1 = v1 + #1\n if v1, v2, '<', L0\n end\n";
    if (!AssembleScripts(text, g_files, error)) {
        std::printf("%s\n", error.c_str());
        return 1;
    }
    // Each round runs two instructions and the end runs once: 2 × 2000000 + 1 = 4000001.
    const double instructions = 2.0 * kLoops + 1;
    const double interpreted = Best(Interpreted);
    const double compiled = Best(Compiled);
    std::printf("interpreter: %.1f million instructions/s (%.3f s for %.0f)\n", instructions / interpreted / 1e6,
                interpreted, instructions);
    std::printf("compiled loop: %.1f million rounds/s; interpreter round / compiled round: %.1f\n",
                kLoops / compiled / 1e6, (interpreted / kLoops) / (compiled / kLoops));
    return 0;
}
