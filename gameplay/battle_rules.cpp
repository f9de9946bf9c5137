// Switches that change the battle's rules.
#include "gameplay/battle_rules.h"

int g_manDeadMode = MANDEAD_NORMAL;
int g_hpLossEnabled = 1;
