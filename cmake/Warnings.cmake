# Warnings for our own targets (third-party headers are included as SYSTEM).
function(zm_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align
    -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough
    -Wno-unused-parameter -Wno-missing-field-initializers)
endfunction()
