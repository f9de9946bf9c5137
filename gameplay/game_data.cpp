// The reset of the game data.
#include "gameplay/game_data.h"

#include "gameplay/tables.h"

void ResetGameData() {
    // A table that does not load is reported by the reader; the game goes on with what it has.
    (void)ReadCharacterTable(kCharacterTablePath);
}
