# The desktop icons, cut at build time from the title logo of a headless run; no image is committed.
# The sizes the hicolor theme looks for, larger scales first, as the frames come. 256, 128 and 64
# take the frame whose logo fits them pixel for pixel: 241 x 101 pixels at scale 8, 121 x 51 at scale
# 4, 61 x 26 at scale 2. 512 shows the scale 8 frame two pixels a pixel. 192 shrinks the scale 8 frame,
# 48 and 32 the scale 2 one, whose every line falls on whole pixels, as scale 1's do not. The scalable
# icon is the 128 one as an SVG of the same pixels.
set(ZEF_ICONS 512:8 256:8 192:8 128:4 64:2 48:2 32:2)
set(ZEF_SCALABLE_ICON 128)
set(ZEF_ICON_DIR ${PROJECT_BINARY_DIR}/icons/hicolor)
# The web page's maskable icon, which a launcher may cut to a circle or a rounded square: it keeps at
# least the circle of 40 % of the icon's size around the middle, so the logo stands in the square inside
# that circle (0.8 / sqrt(2) of the side): the scale 4 frame two pixels a pixel, in lines as thick as the
# 512 icon's.
set(ZEF_MASKABLE_ICON 512:4)
set(ZEF_MASKABLE_ICON_FILE ${PROJECT_BINARY_DIR}/icons/maskable/zefpilot-512.png)

set(zef_icon_files "")
set(ZEF_ICON_SIZES "")
foreach(icon IN LISTS ZEF_ICONS)
  string(REGEX REPLACE ":.*" "" size ${icon})
  list(APPEND ZEF_ICON_SIZES ${size})
  list(APPEND zef_icon_files ${ZEF_ICON_DIR}/${size}x${size}/apps/zefpilot.png)
endforeach()
list(APPEND zef_icon_files ${ZEF_ICON_DIR}/scalable/apps/zefpilot.svg ${ZEF_MASKABLE_ICON_FILE})
string(REPLACE ";" "," zef_icon_pairs "${ZEF_ICONS}")
string(REGEX REPLACE ":.*" "" zef_maskable_size ${ZEF_MASKABLE_ICON})
math(EXPR zef_maskable_room "${zef_maskable_size} * 8000 / 14143")

add_custom_command(
  OUTPUT ${zef_icon_files}
  COMMAND ${CMAKE_COMMAND} -DZEF_BINARY=$<TARGET_FILE:zefpilot> -DICONCROP=$<TARGET_FILE:iconcrop>
          -DWORK_DIR=${PROJECT_BINARY_DIR}/icons/work -DOUT_DIR=${ZEF_ICON_DIR} -DICONS=${zef_icon_pairs}
          -DSCALABLE=${ZEF_SCALABLE_ICON} -DMASKABLE=${ZEF_MASKABLE_ICON}:${zef_maskable_room}
          -DMASKABLE_FILE=${ZEF_MASKABLE_ICON_FILE}
          -P ${CMAKE_CURRENT_LIST_DIR}/render_icon.cmake
  DEPENDS zefpilot iconcrop ${CMAKE_CURRENT_LIST_DIR}/render_icon.cmake
  COMMENT "Rendering the icons from the title logo"
  VERBATIM)
add_custom_target(zef_icons ALL DEPENDS ${zef_icon_files})
