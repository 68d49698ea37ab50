# The desktop icons, cut at build time from the title logo of a headless run; no image is committed.
# The sizes the hicolor theme looks for, larger scales first, as the frames come. 256, 128 and 64
# take the frame whose logo fits them pixel for pixel: 241 x 101 pixels at scale 8, 121 x 51 at scale
# 4, 61 x 26 at scale 2. 48 and 32 shrink the scale 2 frame, whose every line falls on whole pixels,
# as scale 1's do not. The scalable icon is the 128 one as an SVG of the same pixels.
set(ZEF_ICONS 256:8 128:4 64:2 48:2 32:2)
set(ZEF_SCALABLE_ICON 128)
set(ZEF_ICON_DIR ${PROJECT_BINARY_DIR}/icons/hicolor)

set(zef_icon_files "")
set(ZEF_ICON_SIZES "")
foreach(icon IN LISTS ZEF_ICONS)
  string(REGEX REPLACE ":.*" "" size ${icon})
  list(APPEND ZEF_ICON_SIZES ${size})
  list(APPEND zef_icon_files ${ZEF_ICON_DIR}/${size}x${size}/apps/zefpilot.png)
endforeach()
list(APPEND zef_icon_files ${ZEF_ICON_DIR}/scalable/apps/zefpilot.svg)
string(REPLACE ";" "," zef_icon_pairs "${ZEF_ICONS}")

add_custom_command(
  OUTPUT ${zef_icon_files}
  COMMAND ${CMAKE_COMMAND} -DZEF_BINARY=$<TARGET_FILE:zefpilot> -DICONCROP=$<TARGET_FILE:iconcrop>
          -DWORK_DIR=${PROJECT_BINARY_DIR}/icons/work -DOUT_DIR=${ZEF_ICON_DIR} -DICONS=${zef_icon_pairs}
          -DSCALABLE=${ZEF_SCALABLE_ICON}
          -P ${CMAKE_CURRENT_LIST_DIR}/render_icon.cmake
  DEPENDS zefpilot iconcrop ${CMAKE_CURRENT_LIST_DIR}/render_icon.cmake
  COMMENT "Rendering the icons from the title logo"
  VERBATIM)
add_custom_target(zef_icons ALL DEPENDS ${zef_icon_files})
