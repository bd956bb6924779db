# The window's fonts and pictures, made at build time and compiled in as byte
# arrays (tools/embed_files.py); sets HALCYON_WINDOW_ASSET_SOURCES.

# Noto Sans from Debian's fonts-noto-core / fonts-noto-extra, cut down to the
# characters the window draws: ASCII, Latin-1, Œ œ ı, a few modifier letters,
# General Punctuation, euro, trade mark, minus, BOM and the replacement mark.
set(HALCYON_NOTO_DIR /usr/share/fonts/truetype/noto CACHE PATH "Folder of Debian's Noto Sans fonts")
set(HALCYON_NOTO_UNICODES
  "U+0020-007E,U+00A0-00FF,U+0131,U+0152-0153,U+02BB-02BC,U+02C6-02C7,U+02D8-02DD,U+2000-2064,U+2066-206F,U+20AC,U+2122,U+2212,U+FEFF,U+FFFD")
set(noto_fonts "")
foreach(weight Regular Bold ExtraBold)
  set(font ${CMAKE_BINARY_DIR}/assets/NotoSans-${weight}.ttf)
  add_custom_command(
    OUTPUT ${font}
    COMMAND ${Python3_EXECUTABLE} -m fontTools.subset ${HALCYON_NOTO_DIR}/NotoSans-${weight}.ttf
            --unicodes=${HALCYON_NOTO_UNICODES} --output-file=${font} --notdef-outline --no-hinting
    DEPENDS ${HALCYON_NOTO_DIR}/NotoSans-${weight}.ttf
    COMMENT "Subsetting Noto Sans ${weight}")
  list(APPEND noto_fonts ${font})
endforeach()

# Our own pictures: two scenes and the launcher emblems.
if(CMAKE_CROSSCOMPILING)
  add_executable(halcyon-make-pictures IMPORTED)
  set_target_properties(halcyon-make-pictures PROPERTIES IMPORTED_LOCATION ${HALCYON_HOST_TOOLS}/halcyon-make-pictures)
else()
  add_executable(halcyon-make-pictures tools/make_pictures.cpp)
  target_link_libraries(halcyon-make-pictures PRIVATE halcyon_imgui)
endif()
set(pictures ${CMAKE_BINARY_DIR}/assets/artwork-1.jpg ${CMAKE_BINARY_DIR}/assets/artwork-2.jpg)
set(icons "")
foreach(kind minecraft curseforge modrinth prism)
  foreach(size 32 64 128)
    list(APPEND icons ${CMAKE_BINARY_DIR}/assets/launcher-${kind}-${size}.png)
  endforeach()
endforeach()
add_custom_command(
  OUTPUT ${pictures} ${icons}
  COMMAND halcyon-make-pictures ${CMAKE_BINARY_DIR}/assets
  DEPENDS halcyon-make-pictures
  COMMENT "Painting the artwork and the launcher emblems")

set(pixelify ${CMAKE_SOURCE_DIR}/assets/PixelifySans-Regular.ttf ${CMAKE_SOURCE_DIR}/assets/PixelifySans-Medium.ttf)
list(GET noto_fonts 0 noto_regular)
list(GET noto_fonts 1 noto_bold)
list(GET noto_fonts 2 noto_extrabold)
list(GET pixelify 0 pixelify_regular)
list(GET pixelify 1 pixelify_medium)
list(GET pictures 0 artwork1)
list(GET pictures 1 artwork2)
string(REPLACE ";" "," icon_list "${icons}")
set(embedded ${CMAKE_BINARY_DIR}/generated/window_assets.cpp)
add_custom_command(
  OUTPUT ${embedded}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/embed_files.py ${embedded} host/asset_bytes.h
          notoSansRegular=${noto_regular} notoSansBold=${noto_bold} notoSansExtraBold=${noto_extrabold}
          pixelifySansRegular=${pixelify_regular} pixelifySansMedium=${pixelify_medium}
          artwork1=${artwork1} artwork2=${artwork2} launcherIcons=${icon_list}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/embed_files.py ${noto_fonts} ${pixelify} ${pictures} ${icons}
  COMMENT "Embedding the window's fonts and pictures")

set(HALCYON_WINDOW_ASSET_SOURCES ${embedded} ${CMAKE_BINARY_DIR}/generated/product_mark.cpp)
