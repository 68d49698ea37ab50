# Writes the page's service worker, PAGE_DIR/sw.js, from TEMPLATE: the files it keeps for playing
# offline (FILES, names in PAGE_DIR apart by commas) and the version in its cache's name, a hash of
# those files' contents and of the template, so that a change to any of them is a new worker with a
# cache of its own, and the same files are the same worker.
#   cmake -DPAGE_DIR=... -DFILES=index.html,page.js -DTEMPLATE=.../sw.js.in -P service_worker.cmake

foreach(var PAGE_DIR FILES TEMPLATE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "service_worker.cmake needs -D${var}=...")
  endif()
endforeach()
string(REPLACE "," ";" FILES "${FILES}")

file(SHA256 "${TEMPLATE}" hash)
set(hashes "${hash}  sw.js\n")
set(names "")
foreach(name IN LISTS FILES)
  file(SHA256 "${PAGE_DIR}/${name}" hash)
  string(APPEND hashes "${hash}  ${name}\n")
  list(APPEND names "'${name}'")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 ZEF_PAGE_VERSION)
string(REPLACE ";" ", " ZEF_PAGE_FILES "${names}")
configure_file("${TEMPLATE}" "${PAGE_DIR}/sw.js" @ONLY)
