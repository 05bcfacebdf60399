# Puts the exe, every DLL it needs that is not Windows' own, the documents and the fonts (FONTS, into a fonts
# folder) into FOLDER, and zips FOLDER as ZIP. The DLLs are the exe's imports (objdump -p), and theirs, all the way
# down. A DLL is Windows' own when mingw-w64 has an import library for it (SYSTEM_IMPORT_LIBS/lib<name>.a:
# kernel32, user32, msvcrt...); any other must be found in DLL_FOLDERS, or the zip is not made.
#
# The zip's exe and DLLs are stripped (STRIP). What was stripped goes beside the zip, not in it: each binary's
# debug information (OBJCOPY --only-keep-debug) as <binary>.debug in DEBUG_FOLDER, zipped as DEBUG_ZIP, and each
# stripped binary names its .debug file (a GNU debug link, with its checksum), where a debugger looks for it.
#
# Both zips are made by ZIP_FOLDER (scripts/zip-folder, run by PYTHON): the same bytes from the same files, their
# entries in name order, each with the time of SOURCE_DATE_EPOCH where it is set (else 1980-01-01, a zip's first
# day) and nothing else of the files' (no owner, no access time, no mode but whether it runs).
cmake_minimum_required(VERSION 3.25)

function(imports_of binary result)
  execute_process(COMMAND ${OBJDUMP} -p ${binary} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${OBJDUMP} cannot read ${binary}")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\r\n]+" lines "${dump}")
  list(TRANSFORM lines REPLACE "DLL Name: " "")
  set(${result} ${lines} PARENT_SCOPE)
endfunction()

function(is_windows_own dll result)
  string(TOLOWER "${dll}" name)
  string(REGEX REPLACE "\\.dll$" "" name "${name}")
  if(EXISTS ${SYSTEM_IMPORT_LIBS}/lib${name}.a)
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()

function(find_dll dll result)
  foreach(folder ${DLL_FOLDERS})
    file(GLOB candidates LIST_DIRECTORIES false ${folder}/*.dll)
    foreach(candidate ${candidates})
      cmake_path(GET candidate FILENAME name)
      string(TOLOWER "${name}" name)
      string(TOLOWER "${dll}" wanted)
      if(name STREQUAL wanted)
        set(${result} ${candidate} PARENT_SCOPE)
        return()
      endif()
    endforeach()
  endforeach()
  message(FATAL_ERROR "${dll} is needed but is neither Windows' own nor in ${DLL_FOLDERS}")
endfunction()

set(bundled)
set(pending ${EXE})
while(pending)
  list(POP_FRONT pending binary)
  imports_of(${binary} imports)
  foreach(dll ${imports})
    is_windows_own(${dll} own)
    if(own)
      continue()
    endif()
    find_dll(${dll} found)
    if(NOT found IN_LIST bundled)
      list(APPEND bundled ${found})
      list(APPEND pending ${found})
    endif()
  endforeach()
endwhile()

file(REMOVE_RECURSE ${FOLDER} ${DEBUG_FOLDER})
file(COPY ${EXE} ${bundled} ${DOCUMENTS} DESTINATION ${FOLDER})
if(FONTS)
  file(COPY ${FONTS} DESTINATION ${FOLDER}/fonts)
endif()

# objcopy and strip write a PE file's time stamp anew, from SOURCE_DATE_EPOCH where it is set, else the time now:
# here they keep the 0 that the link wrote (--no-insert-timestamp).
set(entry_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} 0)
file(MAKE_DIRECTORY ${DEBUG_FOLDER})
foreach(binary ${EXE} ${bundled})
  cmake_path(GET binary FILENAME name)
  execute_process(COMMAND ${OBJCOPY} --only-keep-debug ${FOLDER}/${name} ${DEBUG_FOLDER}/${name}.debug
                  COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${STRIP} --strip-all ${FOLDER}/${name} COMMAND_ERROR_IS_FATAL ANY)
  # The link holds the .debug file's name alone; objcopy reads the file itself for its checksum.
  execute_process(COMMAND ${OBJCOPY} --add-gnu-debuglink=${name}.debug ${FOLDER}/${name}
                  WORKING_DIRECTORY ${DEBUG_FOLDER} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# The zips' entries take the caller's SOURCE_DATE_EPOCH again.
if(entry_epoch STREQUAL "")
  unset(ENV{SOURCE_DATE_EPOCH})
else()
  set(ENV{SOURCE_DATE_EPOCH} ${entry_epoch})
endif()
function(zip_folder folder zip)
  execute_process(COMMAND ${PYTHON} ${ZIP_FOLDER} ${zip} ${folder} COMMAND_ERROR_IS_FATAL ANY)
endfunction()
zip_folder(${FOLDER} ${ZIP})
zip_folder(${DEBUG_FOLDER} ${DEBUG_ZIP})
list(TRANSFORM bundled REPLACE ".*/" "")
message(STATUS "${ZIP}: korvane.exe with ${bundled}, stripped; their debug information in ${DEBUG_ZIP}")
