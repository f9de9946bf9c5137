// The ODBC headers of the Win32 build: mingw's sql.h needs the Windows base types first.
#pragma once
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <sql.h>
#include <sqlext.h>
