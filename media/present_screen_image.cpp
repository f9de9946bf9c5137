// The composition image object. It is one of the program's global images, built before the entry
// point; only its definition lives here.
#include "media/present_screen.h"

VIDEO g_screenImage;
