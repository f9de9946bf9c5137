// The ODBC headers of the native build (unixODBC).
#pragma once
#include <sql.h>
#include <sqlext.h>
