# The program's pictures at fixed sizes, drawn from the one scalable picture
# share/quendrel.svg at build time: the window and the About box show them,
# and the desktop's icon theme installs some. Drawing them here means that no
# SVG support is needed when the program runs.

find_program(RSVG_CONVERT rsvg-convert REQUIRED)

set(QUENDREL_ICON_SIZES 16 24 32 48 64 128 256)
set(QUENDREL_ICON_SOURCE ${PROJECT_SOURCE_DIR}/share/quendrel.svg)
set(QUENDREL_ICON_DIR ${PROJECT_BINARY_DIR}/icons)

# The path of the picture of one size.
function(quendrel_icon_picture size out_var)
  set(${out_var} ${QUENDREL_ICON_DIR}/${size}x${size}/${QUENDREL_APP_ID}.png PARENT_SCOPE)
endfunction()

# Adds the rules that draw every size to the current directory and a target
# `quendrel_icon_pictures` that builds them; out_var receives their paths.
function(quendrel_add_icon_pictures out_var)
  set(pictures)
  foreach(size IN LISTS QUENDREL_ICON_SIZES)
    quendrel_icon_picture(${size} picture)
    get_filename_component(folder ${picture} DIRECTORY)
    add_custom_command(OUTPUT ${picture}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${picture} ${QUENDREL_ICON_SOURCE}
      DEPENDS ${QUENDREL_ICON_SOURCE}
      VERBATIM)
    list(APPEND pictures ${picture})
  endforeach()
  add_custom_target(quendrel_icon_pictures ALL DEPENDS ${pictures})
  set(${out_var} ${pictures} PARENT_SCOPE)
endfunction()
