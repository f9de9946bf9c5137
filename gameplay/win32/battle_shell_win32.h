// The battle's shell over the game's windows: the command bar g_fightWnd and the main window.
#pragma once
#include "gameplay/battle_shell.h"

// The one shell of the game; the start-up installs it in g_fightScene.
BattleShell& GameBattleShell();
