// Resource ids of velmconf.exe.
#pragma once
#define IDD_VELMCONF_DIALOG 102
#define IDR_VELMCONF_ICON 128
#define IDC_RGB555 1000
#define IDC_RGB565 1001
