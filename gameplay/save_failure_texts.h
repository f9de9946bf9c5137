// Why a save or a load was not made whole, in the words the save window and the editor's save
// dialog both tell it (Big5).
#pragma once

#include "gameplay/saved_game.h"

// "此關卡無法再次進入" for a save refused because its stage could not be entered again, "畫面無法寫入"
// for a game saved without its picture, "檔案無法寫入" for any other failure.
const char* SaveFailureReason(SaveFailure failure);
// "此關卡無法進入" for a load whose stage was not entered, "進度已損壞" for any other failure.
const char* LoadFailureReason(LoadFailure failure);
