// The game screens' creation records: the shop views' pictures.
#pragma once

constexpr int kGrUserViewPathLength = 80;

// The creation record of the shop views: three pictures that the sell view shows as the steps of
// its opening (the last stays as its background); the buy view ignores them.
struct GrUserViewCreateInfo {
    char pictures[3][kGrUserViewPathLength];
};
