# Renders the icons from the title logo, headless:
#   cmake -DZEF_BINARY=... -DICONCROP=... -DWORK_DIR=... -DOUT_DIR=... -DICONS=128:4,64:2 -DSCALABLE=128
#         -P render_icon.cmake
# ICONS pairs an icon size with the logo scale whose frame it is cut from, larger scales (earlier
# frames) first. SCALABLE names the size whose icon is also written as scalable/apps/zefpilot.svg. The
# frames' times are read from a first run's trace rather than written down, so they follow any change
# to the cost table.

foreach(var ZEF_BINARY ICONCROP WORK_DIR OUT_DIR ICONS SCALABLE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "render_icon.cmake needs -D${var}=...")
  endif()
endforeach()
string(REPLACE "," ";" ICONS "${ICONS}")

# Choose 1 at the menu; the title zooms in, then the sign-in waits for the pilot's name (status 3).
set(start "idle\ntext 1\nkey Enter\n")

function(run_headless script out_dir)
  file(REMOVE_RECURSE "${out_dir}")
  execute_process(COMMAND "${ZEF_BINARY}" --script "${script}" --out "${out_dir}" --max-time 60
                  RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status MATCHES "^[034]$")
    message(FATAL_ERROR "zefpilot --script ${script} ended with status ${status}: ${errors}")
  endif()
endfunction()

# Seconds with six decimals, as the trace writes them, to microseconds and back.
function(to_micros seconds out)
  string(REGEX MATCH "^([0-9]+)\\.([0-9][0-9][0-9][0-9][0-9][0-9])$" whole "${seconds}")
  if(NOT whole)
    message(FATAL_ERROR "render_icon.cmake: unexpected time '${seconds}' in the trace")
  endif()
  set(whole "${CMAKE_MATCH_1}")
  string(REGEX REPLACE "^0+([0-9])" "\\1" fraction "${CMAKE_MATCH_2}")
  math(EXPR micros "${whole} * 1000000 + ${fraction}")
  set(${out} ${micros} PARENT_SCOPE)
endfunction()
function(to_seconds micros out)
  math(EXPR whole "${micros} / 1000000")
  math(EXPR fraction "${micros} % 1000000 + 1000000")
  string(SUBSTRING "${fraction}" 1 6 fraction)
  set(${out} "${whole}.${fraction}" PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY "${WORK_DIR}")
file(WRITE "${WORK_DIR}/probe.zs" "${start}")
run_headless("${WORK_DIR}/probe.zs" "${WORK_DIR}/probe")
file(STRINGS "${WORK_DIR}/probe/trace.jsonl" frames REGEX "\"op\": ?\"(DrawTurtle|ClearScreen)\"")

# Snap each chosen frame once, halfway between its drawing and the clearing that begins the next frame,
# which is inside that frame's pause.
set(snaps "${start}")
set(previous 0)
set(scales "")
foreach(icon IN LISTS ICONS)
  string(REGEX REPLACE "^.*:" "" scale "${icon}")
  list(APPEND scales ${scale})
endforeach()
list(REMOVE_DUPLICATES scales)
foreach(scale IN LISTS scales)
  set(drawn "")
  set(snap "")
  foreach(line IN LISTS frames)
    string(REGEX MATCH "\"t\": ?([0-9.]+)" _ "${line}")
    set(t "${CMAKE_MATCH_1}")
    if(drawn STREQUAL "" AND line MATCHES "\"op\": ?\"DrawTurtle\", ?\"args\": ?\\[\"s ?${scale}c")
      to_micros(${t} drawn)
    elseif(NOT drawn STREQUAL "" AND line MATCHES "\"ClearScreen\"")
      to_micros(${t} cleared)
      math(EXPR middle "(${drawn} + ${cleared}) / 2")
      to_seconds(${middle} snap)
      break()
    endif()
  endforeach()
  if(snap STREQUAL "")
    message(FATAL_ERROR "render_icon.cmake: no title frame at scale ${scale} in ${WORK_DIR}/probe/trace.jsonl")
  endif()
  to_micros(${snap} micros)
  if(NOT micros GREATER previous)
    message(FATAL_ERROR "render_icon.cmake: list ICONS with the larger scales first")
  endif()
  set(previous ${micros})
  string(APPEND snaps "at ${snap}\nsnap logo-scale${scale}\n")
endforeach()

file(WRITE "${WORK_DIR}/snaps.zs" "${snaps}")
run_headless("${WORK_DIR}/snaps.zs" "${WORK_DIR}/snaps")

function(crop scale size out)
  get_filename_component(dir "${out}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  execute_process(COMMAND "${ICONCROP}" "${WORK_DIR}/snaps/logo-scale${scale}.png" ${size} "${out}"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "iconcrop failed for ${out}")
  endif()
endfunction()

set(scalable_done OFF)
foreach(icon IN LISTS ICONS)
  string(REPLACE ":" ";" icon "${icon}")
  list(GET icon 0 size)
  list(GET icon 1 scale)
  crop(${scale} ${size} "${OUT_DIR}/${size}x${size}/apps/zefpilot.png")
  if(size EQUAL SCALABLE)
    crop(${scale} ${size} "${OUT_DIR}/scalable/apps/zefpilot.svg")
    set(scalable_done ON)
  endif()
endforeach()
if(NOT scalable_done)
  message(FATAL_ERROR "render_icon.cmake: SCALABLE=${SCALABLE} is none of the sizes in ICONS")
endif()
