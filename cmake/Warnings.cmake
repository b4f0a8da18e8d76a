# Warnings for our own targets (third-party headers are included as SYSTEM).
# scripts/test builds with ZM_WERROR, so a warning fails the run.
option(ZM_WERROR "Treat warnings in our own code as errors" OFF)
function(zm_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align
    -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough
    -Wno-unused-parameter -Wno-missing-field-initializers)
  if(ZM_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
