# Build conventions shared by every folder of the tree.
#
#   <dir>/*.cpp          portable code: both builds, never includes <windows.h>
#   <dir>/win32/*.cpp    the Win32 shell of that subsystem: win32 build only
#   *_main.cpp           program entry points, never put into a library
#   tests/<area>/*_test.cpp     a portable test program (gtest), both builds
#   tests/<area>/*_wintest.cpp  a Win32 test program, run under Wine
#   fuzz/<name>/*_fuzz.cpp      a libFuzzer target with its seeds in fuzz/<name>/seeds

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # Every string literal the system shows or opens is Big5 at run time.
  add_compile_options(-finput-charset=UTF-8 -fexec-charset=CP950)
endif()
add_compile_options(-Wall -Wextra -Wno-unused-parameter)

if(NOT VELMORA_WIN32)
  if(VELMORA_FUZZ)
    # No recovery: any sanitizer report stops the fuzzer, keeps the input and fails the run.
    add_compile_options(-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
  elseif(VELMORA_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
  endif()
endif()

# Test code is compiled at -Og: a test spends its time in the -O2 libraries it links, while an -O2
# (and, natively, instrumented) test body takes about three times as long to compile.
function(velmora_test_optimisation)
  foreach(target ${ARGN})
    target_compile_options(${target} PRIVATE -Og)
  endforeach()
endfunction()

function(_velmora_sources out)
  set(result "")
  foreach(dir ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c)
    list(FILTER found EXCLUDE REGEX "_main\\.cpp$")
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# A static library of the portable sources of the given folders.
function(velmora_glob_library name)
  _velmora_sources(srcs ${ARGN})
  if(name STREQUAL "vbase")
    if(VELMORA_WIN32)
      _velmora_sources(plat base/win32)
    else()
      _velmora_sources(plat base/posix)
    endif()
    list(APPEND srcs ${plat})
  endif()
  if(NOT srcs)
    set(srcs ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()

# A static library of the <dir>/win32 sources of the given folders (win32 build only).
function(velmora_glob_shell name)
  set(dirs "")
  foreach(dir ${ARGN})
    list(APPEND dirs ${dir}/win32)
  endforeach()
  _velmora_sources(srcs ${dirs})
  if(NOT srcs)
    set(srcs ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ddraw dxguid gdi32 user32 winmm msacm32 dsound comctl32 comdlg32 advapi32 shell32 ole32)
endfunction()

# One test program per *_test.cpp (both builds) and *_wintest.cpp (win32 only) in the calling
# folder. Each runs in a working folder of its own under the build tree.
#   velmora_area_tests(LIBS <portable libs> WIN32_LIBS <shell libs> TIMEOUT <seconds>)
function(velmora_area_tests)
  cmake_parse_arguments(T "" "TIMEOUT" "LIBS;WIN32_LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  get_filename_component(area ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  file(GLOB portable CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  file(GLOB wintests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_wintest.cpp)
  set(all ${portable})
  if(VELMORA_WIN32)
    list(APPEND all ${wintests})
  endif()
  foreach(src ${all})
    get_filename_component(stem ${src} NAME_WE)
    set(exe ${stem})  # test file names are unique across areas
    add_executable(${exe} ${src})
    target_link_libraries(${exe} PRIVATE ${T_LIBS} vtest_support GTest::gtest_main)
    velmora_test_optimisation(${exe})
    if(VELMORA_WIN32 AND src MATCHES "_wintest\\.cpp$")
      target_link_libraries(${exe} PRIVATE ${T_WIN32_LIBS})
    endif()
    set(workdir ${CMAKE_CURRENT_BINARY_DIR}/work/${stem})
    file(MAKE_DIRECTORY ${workdir})
    add_test(NAME ${exe} COMMAND ${exe} WORKING_DIRECTORY ${workdir})
    set_tests_properties(${exe} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS ${area})
  endforeach()
endfunction()

# One libFuzzer target per *_fuzz.cpp in the calling folder; CTest runs it on its seed folder for
# VELMORA_FUZZ_SECONDS.
set(VELMORA_FUZZ_SECONDS 15 CACHE STRING "Seconds each fuzz target runs under CTest")
function(velmora_fuzzers)
  cmake_parse_arguments(F "" "" "LIBS" ${ARGN})
  get_filename_component(name ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_fuzz.cpp)
  foreach(src ${srcs})
    get_filename_component(stem ${src} NAME_WE)
    add_executable(${stem} ${src})
    target_link_options(${stem} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${stem} PRIVATE ${F_LIBS})
    set(corpus ${CMAKE_CURRENT_BINARY_DIR}/corpus_${stem})
    file(MAKE_DIRECTORY ${corpus})
    set(seeds "")
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/seeds)
      set(seeds ${CMAKE_CURRENT_SOURCE_DIR}/seeds)
    endif()
    add_test(NAME ${stem}
             COMMAND ${stem} -max_total_time=${VELMORA_FUZZ_SECONDS} -rss_limit_mb=2048 -timeout=10 ${corpus} ${seeds}
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${stem} PROPERTIES TIMEOUT 300 LABELS fuzz)
  endforeach()
endfunction()
