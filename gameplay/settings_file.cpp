// The settings file "velm.ini".
#include "gameplay/settings_file.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "base/file_io.h"
#include "gameplay/tables_text.h"
#include "media/error_log.h"

// One list of 13 values fills both the fixed defaults and the starting g_tuning, so the two match
// until a settings file or a saved game changes g_tuning; UseDefaults copies the defaults back.
#define VELMORA_DEFAULT_TUNING {100, 100, 100, 100, 100, 4, 30, 20, 20, 100, 100, 100, 100}
const int kDefaultTuning[kTuningCount] = VELMORA_DEFAULT_TUNING;
int g_tuning[kTuningCount] = VELMORA_DEFAULT_TUNING;
#undef VELMORA_DEFAULT_TUNING

namespace {
constexpr const char* kSettingsPath = "velm.ini";
constexpr const char* kReader = "ReadSettings";
// The file holds two numbers before the tunables.
constexpr int kLeadingNumbers = 2;
// Fifteen pairs are read in all: the two leading numbers are discarded and the next 13 become the
// tunables.
constexpr int kPairCount = kLeadingNumbers + kTuningCount;

void UseDefaults() { std::memcpy(g_tuning, kDefaultTuning, sizeof g_tuning); }
}  // namespace

bool LoadSettingsText(const char* name, const uint8_t* data, size_t size) {
    TableScanner in(name, kReader, data, size);
    int numbers[kPairCount];
    // Each pair is a label token and then a number; the label is read and dropped, so the order of
    // the pairs, not their label text, decides which tunable a number sets.
    for (int& n : numbers) {
        std::string_view label;
        in.token(label, "label");
        in.number(n, "value");
    }
    // On any scanner failure, g_tuning is not partly overwritten: the numbers read so far are
    // dropped and all 13 defaults are restored.
    if (!in.ok()) {
        LogErrorf("%s: default tunables used", name);
        UseDefaults();
        return false;
    }
    in.noteTrailing();
    // Entries 2 to 14 of numbers become g_tuning 0 to 12, and RepairTuning runs afterwards so that
    // a zero divisor read from the file never stays in force.
    std::memcpy(g_tuning, numbers + kLeadingNumbers, sizeof g_tuning);
    RepairTuning();
    return true;
}

bool ReadSettings() {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(kSettingsPath, bytes)) {
        LogErrorf("%s file open error in %s(): default tunables used", kSettingsPath, kReader);
        UseDefaults();
        return false;
    }
    return LoadSettingsText(kSettingsPath, bytes.data(), bytes.size());
}

void RepairTuning() {
    // Only these two tunables are used as divisors; a file that sets entry 6 to 0 gets 30 back,
    // with a logged message.
    for (int index : {TUNE_ENCOUNTER_GROUP, TUNE_ENCOUNTER_DIVISOR}) {
        if (g_tuning[index] != 0) continue;
        LogErrorf("tunable %d is 0 and divides; %d used", index, kDefaultTuning[index]);
        g_tuning[index] = kDefaultTuning[index];
    }
}
