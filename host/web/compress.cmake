# Writes FILE.gz and FILE.br beside FILE, for web servers that send a file's compressed form to a browser
# that takes it. Neither records the file's name or time, so the same file gives the same bytes.
#   cmake -DGZIP=gzip -DBROTLI=brotli -DFILE=... -P compress.cmake

foreach(var GZIP BROTLI FILE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "compress.cmake needs -D${var}=...")
  endif()
endforeach()

execute_process(COMMAND "${GZIP}" -9 -n -c "${FILE}" OUTPUT_FILE "${FILE}.gz" COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${BROTLI}" -q 11 -n -f -o "${FILE}.br" "${FILE}" COMMAND_ERROR_IS_FATAL ANY)
