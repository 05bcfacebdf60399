# Installs the desktop entry with the game's full installed path as its Exec. Only the install knows that path
# (`cmake --install --prefix` and CPack choose the prefix then), so this runs as part of it, with
# korvane_desktop_template, korvane_gamesdir, korvane_applications_dir and korvane_staging_dir set by
# packaging/CMakeLists.txt.
cmake_path(ABSOLUTE_PATH korvane_gamesdir BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE OUTPUT_VARIABLE games)
cmake_path(ABSOLUTE_PATH korvane_applications_dir BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE
           OUTPUT_VARIABLE applications)
set(KORVANE_GAME "${games}/korvane")
file(READ "${korvane_desktop_template}" entry)
string(CONFIGURE "${entry}" entry @ONLY)

# Staged only for the length of the install, so that no file of an install run by root stays in the build tree.
set(staged "${korvane_staging_dir}/korvane.desktop")
file(WRITE "${staged}" "${entry}")
file(INSTALL DESTINATION "${applications}" TYPE FILE FILES "${staged}")
file(REMOVE "${staged}")
