# The fuzz harnesses of fuzz/, when clang is there: a build of their own in build/fuzz,
# configured with clang (the game itself stays with the main compiler), seed corpora made
# from the archives this build packs, and one test per harness that runs it over its seeds
# and fuzzes it for a few seconds.
find_program(QUILLORA_CLANG NAMES clang clang-14)
find_program(QUILLORA_CLANGXX NAMES clang++ clang++-14)
if(NOT QUILLORA_CLANG OR NOT QUILLORA_CLANGXX OR NOT TARGET archive_game
   OR NOT TARGET archive_levels)
  message(STATUS "fuzz harnesses not built: clang or the packed archives are missing")
  return()
endif()

include(ExternalProject)
set(QUILLORA_FUZZ_DIR ${CMAKE_BINARY_DIR}/fuzz)
set(QUILLORA_SEED_DIR ${CMAKE_BINARY_DIR}/fuzz-seeds)
set(fuzz_args -DCMAKE_C_COMPILER=${QUILLORA_CLANG} -DCMAKE_CXX_COMPILER=${QUILLORA_CLANGXX}
              -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLORA_PROGRAM_DIR=${QUILLORA_PROGRAM_DIR})
foreach(lang C CXX)
  if(CMAKE_${lang}_COMPILER_LAUNCHER)
    list(APPEND fuzz_args -DCMAKE_${lang}_COMPILER_LAUNCHER=${CMAKE_${lang}_COMPILER_LAUNCHER})
  endif()
endforeach()
ExternalProject_Add(quillora_fuzz
  SOURCE_DIR ${CMAKE_SOURCE_DIR}/fuzz
  BINARY_DIR ${QUILLORA_FUZZ_DIR}
  CMAKE_ARGS ${fuzz_args}
  BUILD_ALWAYS ON
  INSTALL_COMMAND "")

# The seeds come from the shipped data, read and written by the game's own code.
add_executable(quillora_fuzz_seeds ${CMAKE_SOURCE_DIR}/fuzz/seeds/seeds.cpp
                                   ${CMAKE_SOURCE_DIR}/fuzz/seeds/player_files.cpp)
target_compile_options(quillora_fuzz_seeds PRIVATE ${QUILLORA_WARNINGS})
target_link_libraries(quillora_fuzz_seeds PRIVATE quillora_core)
set(seed_stamp ${QUILLORA_SEED_DIR}/seeds.stamp)
add_custom_command(
  OUTPUT ${seed_stamp}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${QUILLORA_SEED_DIR}
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy QUILLORA_HEADLESS=1
          $<TARGET_FILE:quillora_fuzz_seeds> ${QUILLORA_PROGRAM_DIR} ${QUILLORA_SEED_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${seed_stamp}
  DEPENDS quillora_fuzz_seeds archive_game archive_levels
          ${QUILLORA_PROGRAM_DIR}/game/GameFF.zxc ${QUILLORA_PROGRAM_DIR}/levels/TriSqrFF.zxc
  COMMENT "Making the fuzz seed corpora"
  VERBATIM)
add_custom_target(fuzz_seeds ALL DEPENDS ${seed_stamp})
add_dependencies(quillora_fuzz archive_game archive_levels)

file(GLOB harnesses CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*_fuzz.cpp)
foreach(source ${harnesses})
  get_filename_component(name ${source} NAME_WE)
  string(REGEX REPLACE "_fuzz$" "" name ${name})
  add_test(NAME fuzz_${name}
           COMMAND ${CMAKE_SOURCE_DIR}/fuzz/run.sh ${QUILLORA_FUZZ_DIR}/fuzz_${name}
                   ${QUILLORA_SEED_DIR}/${name} 5)
  # Each holds the shipped data under ASan (most of a gigabyte): not all at once.
  set_tests_properties(fuzz_${name} PROPERTIES PROCESSORS 2
                       ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;QUILLORA_HEADLESS=1")
endforeach()
