# The GPU display list draws with SDL2's renderer, reads and writes PNG with
# libpng and parses atlas descriptions with pugixml.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
target_link_libraries(zm_runtime PUBLIC PkgConfig::SDL2 PkgConfig::PNG PkgConfig::PUGIXML)
