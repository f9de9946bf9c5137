// The data tables that the start-up and a new game read, with a line in "error.log" for each
// table file that is missing.
#pragma once

// Reads the attack, item, weapon and monster tables, and the portrait table when withPortraits
// is set. A table whose file cannot be opened stays as its reader leaves it, and its path is
// logged ("%s file open error").
void ReadGameTables(bool withPortraits);
