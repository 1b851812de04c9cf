# Compiler settings that hold for every target of the build.

add_compile_options(-Wall -Wextra)
if(DEFINED ENV{CI})
  add_compile_options(-Werror)
endif()

# The voxel geometry is specified bit for bit: no fused multiply-add, no fast-math.
add_compile_options(-ffp-contract=off -fno-fast-math)

# Sanitizer builds are test builds: they also check that engine calls stay on the main thread.
if(NOT BRACKWATER_SANITIZE STREQUAL "")
  add_compile_definitions(BRACKWATER_CHECK_MAIN_THREAD)
endif()
if(BRACKWATER_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
elseif(BRACKWATER_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT BRACKWATER_SANITIZE STREQUAL "")
  message(FATAL_ERROR "BRACKWATER_SANITIZE must be empty, 'address' or 'thread'")
endif()

if(BRACKWATER_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzz targets need clang (CXX=clang++)")
  endif()
  # Every library is instrumented for coverage; only the fuzz programs link libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
