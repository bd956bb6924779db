# The libFuzzer build: every object gets the fuzzer's coverage hooks and
# AddressSanitizer plus UndefinedBehaviorSanitizer, which stop at the first
# report. Configure a build directory of its own with clang, for example
#   CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DHALCYON_FUZZ=ON -DBUILD_TESTING=OFF
option(HALCYON_FUZZ "Build the libFuzzer targets in fuzz/ (clang only)" OFF)
if(HALCYON_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "HALCYON_FUZZ needs clang (CC=clang CXX=clang++): libFuzzer is part of clang")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined)
endif()
