# Run by scripts/cross-deps after each library's project(): the paths that the compilers write into a library
# (assertions' messages, debug information) are its source's, build's and prefix's names, not where this
# machine's cache keeps them, so that another cache path builds the same bytes.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=/korvane-deps/src/${CMAKE_PROJECT_NAME}
                    -ffile-prefix-map=${CMAKE_BINARY_DIR}=/korvane-deps/build/${CMAKE_PROJECT_NAME}
                    -ffile-prefix-map=${CMAKE_INSTALL_PREFIX}=/korvane-deps)
