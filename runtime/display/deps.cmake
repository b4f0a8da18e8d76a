# The vector display list rasterises with cairo, lays out text with Pango and
# reads movie files (JSON) with nlohmann-json.
pkg_check_modules(ZM_CAIRO REQUIRED IMPORTED_TARGET cairo pangocairo pango)
find_package(nlohmann_json 3 REQUIRED)
target_link_libraries(zm_runtime PUBLIC PkgConfig::ZM_CAIRO PRIVATE nlohmann_json::nlohmann_json)

# The program's own movie is a data file compiled in as a string.
set(zm_builtin_json ${CMAKE_CURRENT_LIST_DIR}/builtin_movie.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${zm_builtin_json})
file(READ ${zm_builtin_json} BUILTIN_MOVIE_JSON)
configure_file(${CMAKE_CURRENT_LIST_DIR}/builtin_movie.cpp.in
               ${CMAKE_CURRENT_BINARY_DIR}/generated/builtin_movie.cpp @ONLY)
target_sources(zm_runtime PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated/builtin_movie.cpp)
