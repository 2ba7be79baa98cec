# Warnings are errors on project code; third-party headers come in as SYSTEM.
add_library(dm_warnings INTERFACE)
target_compile_options(dm_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Werror
  -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Wunused -Woverloaded-virtual
  -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough
  # Contraction is the one value-changing float transform on by default; the simulation's floats
  # must give the same bits in every build.
  -ffp-contract=off)

add_library(dm_sanitizers INTERFACE)
if(DM_SANITIZE)
  list(JOIN DM_SANITIZE "," _dm_san)
  target_compile_options(dm_sanitizers INTERFACE -fsanitize=${_dm_san} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(dm_sanitizers INTERFACE -fsanitize=${_dm_san})
endif()
