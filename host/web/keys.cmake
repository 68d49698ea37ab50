# The page's keys as PC keys: platform-free, so the native build tests it beside the window's.
add_library(zef_web_keys STATIC ${CMAKE_CURRENT_LIST_DIR}/web_keys.cpp)
target_link_libraries(zef_web_keys PUBLIC zef_console zef_live)
