# The window: a window destroyed by another X client is noticed through an
# X error handler (window_trap.cpp), so the application talks to Xlib.
pkg_check_modules(ZM_X11 REQUIRED IMPORTED_TARGET x11)
target_link_libraries(zm_runtime PRIVATE PkgConfig::ZM_X11)
