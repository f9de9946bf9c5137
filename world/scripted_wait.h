// The two waits a scripted move begins with: for the watched actor, or for the path objects.
#pragma once

class MapWorld;

// Prepares a scripted move (MapWorld::PrepareScriptedMove) and sets world mode WMODE_WAITACTOR.
void BeginWaitForActor(MapWorld& world);
// Prepares a scripted move and sets world mode WMODE_WAITNPCS.
void BeginWaitForNpcs(MapWorld& world);
