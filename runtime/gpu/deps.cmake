# The GPU display list draws with SDL2's renderer (and pixman in software), reads and writes PNG with
# libpng and parses atlas descriptions with pugixml.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
target_link_libraries(zm_runtime PUBLIC PkgConfig::SDL2 PkgConfig::PNG PkgConfig::PUGIXML)
# The software renderer composites with pixman (cairo's own rasteriser).
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
target_link_libraries(zm_runtime PRIVATE PkgConfig::PIXMAN)
