// The current stage's map folder, the prefix of every stage path ("%s\tile\%s.cel", "%s\%s").
#pragma once

constexpr int kMapFolderSize = 80;

// Initially ".\s1map"; set by the title screen's new game, script ops 44 and 45 and a restored
// saved game.
extern char g_mapFolder[kMapFolderSize];
