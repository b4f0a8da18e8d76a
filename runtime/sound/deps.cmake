# Sound: MP3 decoding, resampling of MP3s not at 44.1 kHz, and the SDL2 audio
# device. libswresample also serves the video service.
pkg_check_modules(ZM_SOUND_DEPS REQUIRED IMPORTED_TARGET libmpg123 libswresample libavutil sdl2)
target_link_libraries(zm_runtime PUBLIC PkgConfig::ZM_SOUND_DEPS)
