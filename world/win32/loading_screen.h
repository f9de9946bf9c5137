// The loading screen drawn while a stage archive is extracted.
#pragma once

// The extraction's progress callback: the loading picture on the back surface, "資料載入 %d ％"
// with the share of entries done, the name of the entry being extracted, and the frame presented.
void DrawLoadProgress(int entry, int count);

// Makes DrawLoadProgress the stages' progress callback.
void InstallLoadingScreen();
