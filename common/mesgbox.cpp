// The answer of the last yes/no question.
#include "common/mesgbox.h"

int g_yesNoAnswer = 0;
