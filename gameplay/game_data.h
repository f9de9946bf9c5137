// The reset of the game data at start and for a new game.
#pragma once

// Reloads the character table "屬性\人物.txt" and, when it loaded, copies every character into
// the party record of the same number (a missing or broken table keeps the characters and the
// records in memory). Then empties the party, the reserve list, the encounter list, the item bag,
// the weapon grid and the story flags, and sets the money, the battle money and g_manDeadMode to
// 0. The waiting items and weapons are kept. The world reads its treasure boxes through the story
// flags from here on.
void ResetGameData();
