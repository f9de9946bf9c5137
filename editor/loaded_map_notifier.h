// The one listener of the game's world's map loads, which the editor's windows ask to be told by:
// after every load of g_mapWorld (a window's 載入MAP, a map change in play, a saved game's load)
// each window that asked shows the map loaded.
#pragma once

using LoadedMapShower = void (*)();

// Adds show to those told after each map load of g_mapWorld, in the order they asked (once however
// often the same one asks), and installs the listener. Loads of another world tell nobody.
void TellOnMapLoad(LoadedMapShower show);
