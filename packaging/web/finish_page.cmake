# Finishes the page in its folder after each link (cmake -P, from packaging/web/CMakeLists.txt):
#   cmake -DPAGE_DIR=<folder of korvane.html> -DSOURCE_DIR=<packaging/web> -DGZIP=<gzip> -DBROTLI=<brotli>
#         -P finish_page.cmake
# - the page learns the size of its WebAssembly, for its loading bar;
# - the manifest goes beside it, and the service worker with the names of the kept files and their version, a
#   hash of their contents, so that the same build always makes the same worker and another build another;
# - each text file gets its precompressed .gz and .br beside it, for a server that serves those to a browser that
#   takes them. Both compressors leave out names and times: the same build is the same bytes.
foreach(variable PAGE_DIR SOURCE_DIR GZIP BROTLI)
  if(NOT ${variable})
    message(FATAL_ERROR "finish_page.cmake needs -D${variable}=...")
  endif()
endforeach()

file(SIZE ${PAGE_DIR}/korvane.wasm wasm_bytes)
file(READ ${PAGE_DIR}/korvane.html page)
string(REPLACE "@KORVANE_WASM_BYTES@" "${wasm_bytes}" page "${page}")
file(WRITE ${PAGE_DIR}/korvane.html "${page}")
configure_file(${SOURCE_DIR}/korvane.webmanifest ${PAGE_DIR}/korvane.webmanifest COPYONLY)

set(kept_files korvane.html korvane.js korvane.wasm korvane.webmanifest korvane-192.png korvane-512.png)
set(hashes "")
set(names "")
foreach(name IN LISTS kept_files)
  file(SHA256 ${PAGE_DIR}/${name} hash)
  string(APPEND hashes "${hash}  ${name}\n")
  list(APPEND names "'${name}'")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 KORVANE_PAGE_VERSION)
list(JOIN names ", " KORVANE_PAGE_KEPT_FILES)
configure_file(${SOURCE_DIR}/service_worker.js ${PAGE_DIR}/korvane-sw.js @ONLY)

foreach(name korvane.html korvane.js korvane.wasm korvane.webmanifest korvane-sw.js)
  execute_process(COMMAND ${GZIP} -9 -n -c ${PAGE_DIR}/${name} OUTPUT_FILE ${PAGE_DIR}/${name}.gz
                  RESULT_VARIABLE gzip_status)
  execute_process(COMMAND ${BROTLI} -q 11 -f -o ${PAGE_DIR}/${name}.br ${PAGE_DIR}/${name}
                  RESULT_VARIABLE brotli_status)
  if(NOT gzip_status EQUAL 0 OR NOT brotli_status EQUAL 0)
    message(FATAL_ERROR "cannot compress ${PAGE_DIR}/${name}")
  endif()
endforeach()
