// The program's global objects, built before WinMain in the order of world/app_globals.cpp
// and destroyed after it returns in the reverse order.
#pragma once
#include "gameplay/fight_scene.h"
#include "media/video.h"
#include "platform/sound/sound_library.h"

extern VIDEO g_saveThumbnail;         // save thumbnail, 192 x 143 once made; the first image
// g_cellSets (the tile banks) and g_tileTables (the pattern tables) are declared in
// world/tile_set.h and built here, between g_saveThumbnail and g_renderImage and between
// g_messageFrame3 and g_mapWorld.
extern VIDEO g_renderImage;           // 672 x 512 image the world and the battle render into
extern VIDEO g_messageFrame1;         // frames of the three message boxes
extern VIDEO g_messageFrame2;
extern VIDEO g_messageFrame3;
// g_mapWorld (the world map) is declared in world/map_world.h and built here, after
// g_tileTables.
extern FightScene g_fightScene;       // the battle
extern VIDEO g_screenImage;           // composition image of the windows and texts
extern VIDEO g_editCharacterSheet;    // pictures of the editor's table dialogs
extern VIDEO g_editMoveIcons;
extern VIDEO g_editItemIcons;
extern VIDEO g_editWeaponIcons;
extern VIDEO g_portraitSheet;         // portrait sheet of the command window and status screen
extern VIDEO g_loadingImage;          // loading picture of the stages

// The sound library's digital driver opened at start-up; 0 means no streamed sound, and every
// stream user then opens nothing.
extern SoundDriver g_digitalDriver;
