# korvane.exe's resources (korvane.rc.in), compiled by windres into an object that the exe links: the ship as its
# icon at 16, 32, 48 and 256 pixels, the version information of the project's version, and the manifest
# (korvane.manifest) that declares it aware of each monitor's DPI. Included by app/ for the korvane target.
#
# The icon maker is this machine's program, built by a build of its own (tools/host): this build's compiler makes
# Windows programs, which the build does not run.
include(ExternalProject)
set(korvane_windows_dir ${PROJECT_SOURCE_DIR}/packaging/windows)
set(korvane_host_tools ${CMAKE_CURRENT_BINARY_DIR}/host-tools)
ExternalProject_Add(korvane_host_tools
  SOURCE_DIR ${PROJECT_SOURCE_DIR}/tools/host
  BINARY_DIR ${korvane_host_tools}
  # This machine's compiler and libraries, not the cross build's: the toolchain file stays out of it.
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
  INSTALL_COMMAND ""
  BUILD_ALWAYS TRUE
  BUILD_BYPRODUCTS ${korvane_host_tools}/korvane_make_icon
)

set(KORVANE_ICO ${CMAKE_CURRENT_BINARY_DIR}/korvane.ico CACHE INTERNAL "korvane.exe's icon file, as made")
add_custom_command(
  OUTPUT ${KORVANE_ICO}
  COMMAND ${korvane_host_tools}/korvane_make_icon ${PROJECT_SOURCE_DIR}/assets/ship.bmp 16,32,48,256 ${KORVANE_ICO}
  DEPENDS korvane_host_tools ${korvane_host_tools}/korvane_make_icon ${PROJECT_SOURCE_DIR}/assets/ship.bmp
  COMMENT "Making korvane.ico"
  VERBATIM
)

# The version resource's numbers: major, minor, patch and 0.
set(KORVANE_RC_VERSION_COMMAS
    "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
set(KORVANE_RC_VERSION_DOTS "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE korvane_licence)
if(NOT korvane_licence MATCHES "Copyright \\(c\\) ([^\n]+)\n")
  message(FATAL_ERROR "LICENSE has no copyright line")
endif()
set(KORVANE_COPYRIGHT "${CMAKE_MATCH_1}")
set(KORVANE_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/korvane.manifest)
configure_file(${korvane_windows_dir}/korvane.manifest ${KORVANE_MANIFEST} @ONLY)
configure_file(${korvane_windows_dir}/korvane.rc.in ${CMAKE_CURRENT_BINARY_DIR}/korvane.rc @ONLY)

set(korvane_resources ${CMAKE_CURRENT_BINARY_DIR}/korvane_resources.o)
add_custom_command(
  OUTPUT ${korvane_resources}
  COMMAND ${CMAKE_RC_COMPILER} --input-format=rc --output-format=coff ${CMAKE_CURRENT_BINARY_DIR}/korvane.rc
          ${korvane_resources}
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/korvane.rc ${KORVANE_ICO} ${KORVANE_MANIFEST}
  COMMENT "Compiling korvane.exe's resources"
  VERBATIM
)
target_sources(korvane PRIVATE ${korvane_resources})

# Without the link's time in the exe, whatever linker flags a build folder made before the toolchain file set
# them has in its cache.
target_link_options(korvane PRIVATE LINKER:--no-insert-timestamp)
