// The reasons a save or a load tells when it was not made whole.
#include "gameplay/save_failure_texts.h"

const char* SaveFailureReason(SaveFailure failure) {
    switch (failure) {
    case SaveFailure::kStageNotEnterable: return "此關卡無法再次進入";
    case SaveFailure::kPictureNotWritten: return "畫面無法寫入";
    default: return "檔案無法寫入";
    }
}

const char* LoadFailureReason(LoadFailure failure) {
    return failure == LoadFailure::kStageNotEntered ? "此關卡無法進入" : "進度已損壞";
}
