# Video: demuxing and decoding (FLV and the other containers libavformat reads),
# pixel conversion and audio resampling.
pkg_check_modules(ZM_VIDEO_DEPS REQUIRED IMPORTED_TARGET
                  libavformat libavcodec libswscale libswresample libavutil)
target_link_libraries(zm_runtime PUBLIC PkgConfig::ZM_VIDEO_DEPS)
