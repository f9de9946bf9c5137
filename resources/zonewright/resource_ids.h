/* Resource numbers of zonewright.exe, shared by the .rc file and the code. */
#pragma once

#define IDI_VELMORA 102          /* the program's icon */
#define IDC_MAP_EVENT 106        /* the pointer over an event */
#define IDC_MAP_DEFAULT 107      /* the default map pointer */
#define IDC_MAP_CHEST 108        /* the pointer over a treasure box */
#define IDC_MAP_SPECIAL 122      /* hot-spot values of 20000 and more */
