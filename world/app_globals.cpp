// The program's global objects. They are defined here, in one translation unit, because C++
// builds the globals of one unit in the order they are defined and destroys them in reverse:
// g_saveThumbnail must be the first image, since the first VIDEO built reads the display's
// pixel layout and the full-screen switch.
#include "world/app_globals.h"

#include "world/map_world.h"
#include "world/tile_set.h"

VIDEO g_saveThumbnail;
CellSet g_cellSets[kTileBankCount];
VIDEO g_renderImage;
VIDEO g_messageFrame1;
VIDEO g_messageFrame2;
VIDEO g_messageFrame3;
TileTable g_tileTables[kTilePatternTableCount];
MapWorld g_mapWorld;
FightScene g_fightScene;
VIDEO g_screenImage;
VIDEO g_editCharacterSheet;
VIDEO g_editMoveIcons;
VIDEO g_editItemIcons;
VIDEO g_editWeaponIcons;
VIDEO g_portraitSheet;
VIDEO g_loadingImage;

SoundDriver g_digitalDriver = 0;
