# A fresh build of the tree as a distribution runs one, then installed into a staging root:
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -P packager_build.cmake
# CMake's default generator (Make makes no folder for a custom command's output, as Ninja does), a
# Release build (GCC warns at -O3 where it does not at -O2), no warnings as errors and no tests, so
# neither GoogleTest nor emscripten. The install fails on any file the build did not make.

foreach(var SOURCE_DIR WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "packager_build.cmake needs -D${var}=...")
  endif()
endforeach()

set(build "${WORK_DIR}/build")
set(root "${WORK_DIR}/root")
file(REMOVE_RECURSE "${WORK_DIR}")

execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${build}" -G "Unix Makefiles"
                        -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${build}" -j 2 COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "DESTDIR=${root}" "${CMAKE_COMMAND}" --install "${build}"
                        --prefix /usr COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${root}/usr/games/zefpilot" --version OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
