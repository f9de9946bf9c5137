// The current stage's map folder.
#include "world/map_folder.h"

char g_mapFolder[kMapFolderSize] = ".\\s1map";
