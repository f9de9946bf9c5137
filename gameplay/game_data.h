// The reset of the game data at start and for a new game.
#pragma once

// Reloads the character table "屬性\人物.txt" (a missing or broken table keeps the characters in
// memory). The party, bags, learned moves, story flags and money that a reset also clears belong
// to the party rules and are not reset here yet.
void ResetGameData();
