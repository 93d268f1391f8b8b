# The game's code as a library, for this project and for the fuzz harnesses' own build: the
# language settings, what the game links, its sources (all of src/ but the program block),
# the warnings and the sanitizers.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE RelWithDebInfo)
endif()

find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(OPENMPT REQUIRED IMPORTED_TARGET libopenmpt)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(SIMPLEINI REQUIRED IMPORTED_TARGET simpleini)
find_package(JPEG REQUIRED)
find_package(ZLIB REQUIRED)
# SDL's own X11 libraries: the full-screen start asks the X server whether a window manager runs.
find_package(X11)

get_filename_component(QUILLORA_TOP ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(QUILLORA_WARNINGS -Wall -Wextra)
set(QUILLORA_SANITIZE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)

file(GLOB_RECURSE QUILLORA_SOURCES CONFIGURE_DEPENDS ${QUILLORA_TOP}/src/*.cpp)
list(REMOVE_ITEM QUILLORA_SOURCES ${QUILLORA_TOP}/src/shell/main.cpp)

function(quillora_library name)
  add_library(${name} STATIC ${QUILLORA_SOURCES})
  target_include_directories(${name} PUBLIC ${QUILLORA_TOP}/src)
  target_compile_options(${name} PRIVATE ${QUILLORA_WARNINGS})
  target_link_libraries(${name} PUBLIC PkgConfig::SDL2 PkgConfig::OPENMPT PkgConfig::PNG
                        PkgConfig::SIMPLEINI JPEG::JPEG ZLIB::ZLIB)
  if(X11_FOUND)
    target_link_libraries(${name} PUBLIC X11::X11)
    target_compile_definitions(${name} PRIVATE QUILLORA_X11=1)
  endif()
endfunction()
