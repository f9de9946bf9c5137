# Outside libraries, each as an imported target velmora::<name>. scripts/setup.sh installs them.

# zlib
if(VELMORA_WIN32)
  find_library(VELMORA_ZLIB NAMES libz.a z REQUIRED)
  find_path(VELMORA_ZLIB_INCLUDE zlib.h REQUIRED)
  add_library(velmora::zlib STATIC IMPORTED GLOBAL)
  set_target_properties(velmora::zlib PROPERTIES IMPORTED_LOCATION ${VELMORA_ZLIB}
                        INTERFACE_INCLUDE_DIRECTORIES ${VELMORA_ZLIB_INCLUDE})
else()
  find_package(ZLIB REQUIRED)
  add_library(velmora::zlib ALIAS ZLIB::ZLIB)
endif()

# minizip: natively the system's libminizip; for win32 built from the operating system's own zlib
# source package (contrib/minizip), unpacked into the build tree at configure time.
if(VELMORA_WIN32)
  set(_deps ${CMAKE_BINARY_DIR}/_deps)
  file(GLOB _zsrc LIST_DIRECTORIES true ${_deps}/zlib-*/contrib/minizip)
  if(NOT _zsrc)
    file(MAKE_DIRECTORY ${_deps})
    message(STATUS "Fetching the zlib source package for minizip")
    execute_process(COMMAND ${CMAKE_SOURCE_DIR}/scripts/fetch-zlib-source.sh ${_deps}
                    RESULT_VARIABLE _rc OUTPUT_QUIET ERROR_VARIABLE _err)
    file(GLOB _zsrc LIST_DIRECTORIES true ${_deps}/zlib-*/contrib/minizip)
    if(NOT _zsrc)
      message(FATAL_ERROR "zlib source package not available (${_rc}): ${_err}")
    endif()
  endif()
  list(GET _zsrc 0 _mz)
  add_library(velmora_minizip STATIC ${_mz}/unzip.c ${_mz}/ioapi.c ${_mz}/iowin32.c)
  target_include_directories(velmora_minizip SYSTEM PUBLIC ${_mz})
  target_compile_options(velmora_minizip PRIVATE -w)
  target_link_libraries(velmora_minizip PUBLIC velmora::zlib)
  add_library(velmora::minizip ALIAS velmora_minizip)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
  add_library(velmora::minizip ALIAS PkgConfig::MINIZIP)
endif()

# libgcrypt, under the key store's crypto32 layer
if(VELMORA_WIN32)
  find_library(VELMORA_GCRYPT NAMES libgcrypt.a REQUIRED)
  find_library(VELMORA_GPGERROR NAMES libgpg-error.a REQUIRED)
  add_library(velmora::gcrypt INTERFACE IMPORTED GLOBAL)
  set_target_properties(velmora::gcrypt PROPERTIES INTERFACE_LINK_LIBRARIES "${VELMORA_GCRYPT};${VELMORA_GPGERROR};ws2_32")
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(GCRYPT REQUIRED IMPORTED_TARGET libgcrypt)
  add_library(velmora::gcrypt ALIAS PkgConfig::GCRYPT)
endif()

# ODBC: mingw's odbc32 import library, or unixODBC
if(VELMORA_WIN32)
  add_library(velmora::odbc INTERFACE IMPORTED GLOBAL)
  set_target_properties(velmora::odbc PROPERTIES INTERFACE_LINK_LIBRARIES odbc32)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(ODBC REQUIRED IMPORTED_TARGET odbc)
  add_library(velmora::odbc ALIAS PkgConfig::ODBC)
endif()

# GoogleTest from the operating system's googletest sources, built into the build tree
if(NOT VELMORA_FUZZ)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/_deps/googletest EXCLUDE_FROM_ALL SYSTEM)
  velmora_test_optimisation(gtest gtest_main)
endif()
