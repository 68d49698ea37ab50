# The web build, included by the top CMakeLists.txt under emscripten's toolchain. It compiles the same
# folders as the native build, minus the window host, and lays the page out in ZEF_WEB_PAGE_DIR.
set(ZEF_NATIVE_BUILD_DIR "${PROJECT_SOURCE_DIR}/build/default" CACHE PATH
    "A native build of the same sources, for the font generator and the icon")
set(ZEF_WEB_PAGE_DIR "${PROJECT_SOURCE_DIR}/build/web" CACHE PATH "Where the page is laid out")

# Exceptions carry EndProgram and the faults to main; -fwasm-exceptions would be smaller, but this
# release's wasm-opt fails on it together with Asyncify.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)

# Asyncify turns the page's waits into yields to the browser, instrumenting only the functions that
# host/web/waiting_functions.txt names; emcc reads them from a file of its own without the comments. A
# program built so also gets its symbol map beside it (NAME.js.symbols), which names its functions for
# the tests' check of each sleep's stack.
set(zef_waiting_functions ${PROJECT_SOURCE_DIR}/host/web/waiting_functions.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${zef_waiting_functions})
file(STRINGS ${zef_waiting_functions} zef_waiting_lines)
list(FILTER zef_waiting_lines EXCLUDE REGEX "^(#.*)?$")
list(JOIN zef_waiting_lines "\n" zef_waiting_lines)
set(ZEF_ASYNCIFY_ONLY ${PROJECT_BINARY_DIR}/asyncify_only.txt)
file(CONFIGURE OUTPUT ${ZEF_ASYNCIFY_ONLY} CONTENT "${zef_waiting_lines}\n" @ONLY)
function(zef_asyncify target)
  # The game's calls run deep: their frames while the program waits take more than the default 4 KB.
  target_link_options(${target} PRIVATE -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536 -sASYNCIFY_ONLY=@${ZEF_ASYNCIFY_ONLY}
                      --emit-symbol-map)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${ZEF_ASYNCIFY_ONLY})
endfunction()

add_executable(fontgen IMPORTED)
set_target_properties(fontgen PROPERTIES IMPORTED_LOCATION ${ZEF_NATIVE_BUILD_DIR}/tools/fontgen)

add_subdirectory(console)
add_subdirectory(debrief)
add_subdirectory(flight)
add_subdirectory(frontend)
add_subdirectory(host/render)
add_subdirectory(host/live)
add_subdirectory(host/script)
add_subdirectory(host/headless)
add_subdirectory(replay)
add_subdirectory(records)
add_subdirectory(host/web)
add_subdirectory(app)
zef_write_layers(${PROJECT_BINARY_DIR}/layers.tsv)

# The tests' own programs, when the native build's tests build the page (tests/CMakeLists.txt).
option(ZEF_WEB_TEST_PROGRAMS "Build the programs that only the web page's tests run" OFF)
if(ZEF_WEB_TEST_PROGRAMS)
  add_subdirectory(tests/web/fixtures)
endif()
