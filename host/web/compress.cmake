# Writes FILE.gz and FILE.br beside FILE, for web servers that send a file's compressed form to a browser
# that takes it. Neither records the file's name or time, so the same file gives the same bytes.
#   cmake -DGZIP=gzip -DBROTLI=brotli -DFILE=... -P compress.cmake

foreach(var GZIP BROTLI FILE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "compress.cmake needs -D${var}=...")
  endif()
endforeach()

execute_process(COMMAND "${GZIP}" -9 -n -c "${FILE}" OUTPUT_FILE "${FILE}.gz" COMMAND_ERROR_IS_FATAL ANY)
# To the standard output, as gzip: brotli creates a file of its own as readable by its owner alone, which
# a server that runs as a user of its own could not send.
execute_process(COMMAND "${BROTLI}" -q 11 -c "${FILE}" OUTPUT_FILE "${FILE}.br" COMMAND_ERROR_IS_FATAL ANY)
