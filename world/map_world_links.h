// What the world map asks of modules that are linked in by the program: the story flags of the
// game's rules, the display layer's error box and the main window's messages. Each is installed
// at start-up; until then the world goes on without it (no remembered treasure boxes, no error
// box, no message sent).
#pragma once

class MapWorld;

// The value of story flag (name, key), the flag being added with value 0 when it is absent
// (the rules' GetStoryFlag).
using StoryFlagReader = int (*)(const char* name, int key);
void SetStoryFlagReader(StoryFlagReader reader);
// The installed reader's answer, or 0 when none is installed.
int ReadStoryFlag(const char* name, int key);

// Shows a map file that cannot be read: a message box whose text is the path and whose caption is
// "DirectDraw Error". The display must survive it: the frames that follow are drawn as usual.
using MapFileErrorBox = void (*)(const char* path);
void SetMapFileErrorBox(MapFileErrorBox box);
// Shows the installed box, if any.
void ShowMapFileError(const char* path);

// Sends a main-window message (a random battle, a treasure box's result line) and returns once
// the main window has handled it.
using MainWindowSender = void (*)(unsigned message, int wParam, int lParam);
void SetMainWindowSender(MainWindowSender sender);
// Sends through the installed sender, if any.
void SendMainWindowMessage(unsigned message, int wParam, int lParam);

// Told after every map load of a world, whichever reader made it (LoadMap, ReloadMap, a saved
// game's map, a script's map change) and whether or not its files could be read, once g_mapPath
// and the object tables are the new map's: the editor's windows show the map loaded.
using MapLoadedListener = void (*)(const MapWorld& world);
void SetMapLoadedListener(MapLoadedListener listener);
// Tells the installed listener, if any.
void TellMapLoaded(const MapWorld& world);
