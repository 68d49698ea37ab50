# Packs the page for a game portal: ZIP holds FILES (names in PAGE_DIR apart by commas) at its root, in
# that order, and nothing else. The same files make the same bytes: each is copied into WORK_DIR and
# stamped there with one fixed time and mode, and zip stores no owner and no other time (-X).
#   cmake -DZIP_PROGRAM=zip -DPAGE_DIR=... -DFILES=index.html,page.js -DWORK_DIR=... -DZIP=... -P page_zip.cmake

foreach(var ZIP_PROGRAM PAGE_DIR FILES WORK_DIR ZIP)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "page_zip.cmake needs -D${var}=...")
  endif()
endforeach()
string(REPLACE "," ";" FILES "${FILES}")

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
foreach(name IN LISTS FILES)
  file(COPY_FILE "${PAGE_DIR}/${name}" "${WORK_DIR}/${name}")
  file(CHMOD "${WORK_DIR}/${name}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()
execute_process(COMMAND touch -d "2000-01-01 00:00:00 UTC" ${FILES} WORKING_DIRECTORY "${WORK_DIR}"
                COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE "${ZIP}")
# zip writes the times in the zone it runs in.
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC "${ZIP_PROGRAM}" -X -D -9 -q "${ZIP}" ${FILES}
                WORKING_DIRECTORY "${WORK_DIR}" COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE "${WORK_DIR}")
