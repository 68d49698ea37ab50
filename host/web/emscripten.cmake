# The web build, included by the top CMakeLists.txt under emscripten's toolchain. It compiles the same
# folders as the native build, minus the window host, and lays the page out in ZEF_WEB_PAGE_DIR.
set(ZEF_NATIVE_BUILD_DIR "${PROJECT_SOURCE_DIR}/build/default" CACHE PATH
    "A native build of the same sources, for the font generator and the icon")
set(ZEF_WEB_PAGE_DIR "${PROJECT_SOURCE_DIR}/build/web" CACHE PATH "Where the page is laid out")

# Exceptions carry EndProgram and the faults to main; -fwasm-exceptions would be smaller, but this
# release's wasm-opt fails on it together with Asyncify.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)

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
