// The waits that begin a scripted move.
#include "world/scripted_wait.h"

#include "world/map_world.h"

void BeginWaitForActor(MapWorld& world) {
    world.PrepareScriptedMove();
    world.SetWorldMode(WMODE_WAITACTOR);
}

void BeginWaitForNpcs(MapWorld& world) {
    world.PrepareScriptedMove();
    world.SetWorldMode(WMODE_WAITNPCS);
}
