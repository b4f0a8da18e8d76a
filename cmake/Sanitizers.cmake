if(ZM_SANITIZE)
  # Line tables only (-g1): reports keep file and line, and the build stays a
  # fraction of the size full debug information would make it.
  # -O1, the level the sanitizers are usually run at, comes after the build
  # type's own: the whole-game playthroughs run several times faster than
  # unoptimised.
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined -g1 -O1)
  add_link_options(-fsanitize=address,undefined)
endif()
