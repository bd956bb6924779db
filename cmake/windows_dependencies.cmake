# The libraries of the Windows program, cross-built from Debian's source
# packages by scripts/build-windows: SDL 3 installed under
# HALCYON_WINDOWS_PREFIX, Dear ImGui compiled here from its source folder.
# Header-only libraries (nlohmann/json, stb) come from the build machine's
# packages through a folder of links, since its /usr/include as a whole is for
# the other system.
enable_language(RC)
set(HALCYON_WINDOWS_PREFIX "" CACHE PATH "SDL 3 and GoogleTest cross-built for Windows")
set(HALCYON_IMGUI_SOURCE "" CACHE PATH "The imgui source package's folder")
set(HALCYON_HOST_TOOLS "" CACHE PATH "Build folder of a native build that made the build-time tools")
foreach(setting HALCYON_WINDOWS_PREFIX HALCYON_IMGUI_SOURCE HALCYON_HOST_TOOLS)
  if(NOT ${setting})
    message(FATAL_ERROR "${setting} is not set: build the Windows program with scripts/build-windows")
  endif()
endforeach()
list(APPEND CMAKE_FIND_ROOT_PATH ${HALCYON_WINDOWS_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${HALCYON_WINDOWS_PREFIX})

find_package(SDL3 REQUIRED CONFIG COMPONENTS SDL3-static)
add_library(halcyon_sdl INTERFACE)
target_link_libraries(halcyon_sdl INTERFACE SDL3::SDL3-static)

set(system_headers ${CMAKE_BINARY_DIR}/system-headers)
file(MAKE_DIRECTORY ${system_headers})
foreach(folder nlohmann stb)
  file(CREATE_LINK /usr/include/${folder} ${system_headers}/${folder} SYMBOLIC)
endforeach()
add_library(halcyon_json INTERFACE)
target_include_directories(halcyon_json SYSTEM INTERFACE ${system_headers})

# Built as Debian builds its libimgui: stb's own rect packer and TrueType
# rasteriser, so that text comes out as on Linux.
add_library(halcyon_imgui STATIC
  ${HALCYON_IMGUI_SOURCE}/imgui.cpp ${HALCYON_IMGUI_SOURCE}/imgui_draw.cpp
  ${HALCYON_IMGUI_SOURCE}/imgui_tables.cpp ${HALCYON_IMGUI_SOURCE}/imgui_widgets.cpp
  ${CMAKE_SOURCE_DIR}/cmake/stb_windows.cpp)
target_compile_definitions(halcyon_imgui PUBLIC
  IMGUI_DISABLE_STB_RECT_PACK_IMPLEMENTATION "IMGUI_STB_RECT_PACK_FILENAME=<stb/stb_rect_pack.h>"
  IMGUI_DISABLE_STB_TRUETYPE_IMPLEMENTATION "IMGUI_STB_TRUETYPE_FILENAME=<stb/stb_truetype.h>")
target_include_directories(halcyon_imgui SYSTEM PUBLIC ${HALCYON_IMGUI_SOURCE} ${system_headers} /usr/include/stb)
target_compile_options(halcyon_imgui PRIVATE -w -Wno-error)
set(IMGUI_BACKENDS ${HALCYON_IMGUI_SOURCE}/backends)
set(IMGUI_BACKEND_INCLUDE ${HALCYON_IMGUI_SOURCE}/backends)

add_library(halcyon_http INTERFACE)
target_link_libraries(halcyon_http INTERFACE winhttp)
add_library(halcyon_system_fonts INTERFACE)
target_link_libraries(halcyon_system_fonts INTERFACE shell32 ole32)

# The manifest and the version resource.
configure_file(${CMAKE_SOURCE_DIR}/src/app/installer_windows.manifest ${CMAKE_BINARY_DIR}/generated/installer.manifest @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/src/app/resources_windows.rc.in ${CMAKE_BINARY_DIR}/generated/resources.rc @ONLY)
set(HALCYON_PROGRAM_RESOURCES ${CMAKE_BINARY_DIR}/generated/resources.rc)
