// The map-file error box of the game: the display layer's "DirectDraw Error" box.
#pragma once

// Makes the world map report a map file it cannot read with ShowDirectDrawError (the path as the
// text), after which the display is built again. Called once at start-up.
void InstallMapFileErrorBox();
