// The data tables that the start-up and a new game read.
#pragma once

// Reads the attack, item, weapon and monster tables, and the portrait table when withPortraits
// is set. A table that cannot be read stays as its reader leaves it; the reader reports it to
// "error.log".
void ReadGameTables(bool withPortraits);
