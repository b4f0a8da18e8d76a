if(ZM_SANITIZE)
  # Line tables only (-g1): reports keep file and line, and the build stays a
  # fraction of the size full debug information would make it.
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined -g1)
  add_link_options(-fsanitize=address,undefined)
endif()
