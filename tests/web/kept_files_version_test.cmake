# The page's finishing step (packaging/web/finish_page.cmake) on a small page of made-up files: the same files
# make the same service worker and the same compressed files, byte for byte; a change to any kept file makes
# another version; the page learns its WebAssembly's size; each .gz and .br holds its file.
#   cmake -DSOURCE_DIR=<packaging/web> -DGZIP=<gzip> -DBROTLI=<brotli> -DWORK_DIR=<scratch folder> -P this file
foreach(variable SOURCE_DIR GZIP BROTLI WORK_DIR)
  if(NOT ${variable})
    message(FATAL_ERROR "kept_files_version_test.cmake needs -D${variable}=...")
  endif()
endforeach()

function(make_page folder script)
  file(REMOVE_RECURSE ${folder})
  file(WRITE ${folder}/korvane.html "<body data-wasm-bytes=\"@KORVANE_WASM_BYTES@\">\n")
  file(WRITE ${folder}/korvane.js "${script}")
  file(WRITE ${folder}/korvane.wasm "0123456789")
  file(WRITE ${folder}/korvane-192.png "a small icon")
  file(WRITE ${folder}/korvane-512.png "a large icon")
  execute_process(COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${folder} -DSOURCE_DIR=${SOURCE_DIR} -DGZIP=${GZIP}
                          -DBROTLI=${BROTLI} -P ${SOURCE_DIR}/finish_page.cmake RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the finishing step failed on ${folder}")
  endif()
endfunction()

function(version_of folder out)
  file(STRINGS ${folder}/korvane-sw.js line REGEX "^const version = ")
  string(REGEX MATCH "'([0-9a-f]+)'" match "${line}")
  if(NOT CMAKE_MATCH_1)
    message(FATAL_ERROR "no version in ${folder}/korvane-sw.js: ${line}")
  endif()
  set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

make_page(${WORK_DIR}/first "the script")
make_page(${WORK_DIR}/again "the script")
make_page(${WORK_DIR}/changed "the script, changed")

foreach(name korvane-sw.js korvane.html korvane.html.gz korvane.html.br korvane.js.gz korvane.js.br
             korvane.wasm.gz korvane.wasm.br korvane.webmanifest.gz korvane-sw.js.br)
  file(SHA256 ${WORK_DIR}/first/${name} first)
  file(SHA256 ${WORK_DIR}/again/${name} again)
  if(NOT first STREQUAL again)
    message(FATAL_ERROR "the same files made two different ${name}")
  endif()
endforeach()

version_of(${WORK_DIR}/first first)
version_of(${WORK_DIR}/changed changed)
if(first STREQUAL changed)
  message(FATAL_ERROR "a changed script kept the version ${first}")
endif()

file(READ ${WORK_DIR}/first/korvane.html page)
if(NOT page MATCHES "data-wasm-bytes=\"10\"")
  message(FATAL_ERROR "the page does not know its WebAssembly's size: ${page}")
endif()

foreach(name korvane.html korvane.js korvane.wasm)
  execute_process(COMMAND ${GZIP} -d -c ${WORK_DIR}/first/${name}.gz OUTPUT_VARIABLE from_gzip)
  execute_process(COMMAND ${BROTLI} -d -c ${WORK_DIR}/first/${name}.br OUTPUT_VARIABLE from_brotli)
  file(READ ${WORK_DIR}/first/${name} original)
  if(NOT from_gzip STREQUAL original OR NOT from_brotli STREQUAL original)
    message(FATAL_ERROR "${name}.gz or ${name}.br does not hold ${name}")
  endif()
endforeach()
