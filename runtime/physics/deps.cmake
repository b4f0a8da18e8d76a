# Physics: the 2D rigid-body engine (Debian's libbox2d-dev, 2.4).
pkg_check_modules(ZM_PHYSICS_DEPS REQUIRED IMPORTED_TARGET box2d)
target_link_libraries(zm_runtime PRIVATE PkgConfig::ZM_PHYSICS_DEPS)
