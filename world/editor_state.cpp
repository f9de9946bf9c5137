// The editor's switches and current choices.
#include "world/editor_state.h"

// Starts at kEditToolNone, which IsObjectTool rejects, so no placement runs until a tool is
// chosen.
int g_editTool = kEditToolNone;
void* g_editRecord = nullptr;
int g_editClickCount = 0;
int g_editViewX = 0;
int g_editViewY = 0;
int g_editPassable = 0;
int g_editScript = 0;
int g_autoCheck = 0;
int g_editInfoMode = 0;
int g_editLayer = 0;
int g_editHeight = 0;
int g_editHeightLayer = 0;
int g_editTile = 0;
int g_tilePickerPage = 0;
int g_tilePickerShown = 0;
int g_npcsShown = 0;
int g_snapWalkTarget = 0;
int g_pointType = 0;

// Resets the tool and the record pointer together, so an object tool never stays active with no
// edit copy behind it.
void EndEditTool() {
    g_editTool = kEditToolNone;
    g_editRecord = nullptr;
}
