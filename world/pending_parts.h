// Stand-ins for the portable functions and objects that the start-up and the game states call
// in subsystems not built yet. Each does nothing (or reports nothing read) until its owner lands;
// the owner's real declaration then replaces the line here.
#pragma once
#include <cstdint>

#include "gameplay/tables_records.h"
#include "media/video.h"
#include "world/editor_state.h"
#include "world/map_world.h"

extern int g_battleBgOverride;              // interpreter: the next battle's background is named
extern char g_battleBgOverrideName[20];     // interpreter

#include "media/present_screen.h"
#include "media/text.h"
