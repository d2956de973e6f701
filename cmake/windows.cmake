# The Windows build: the programs' icon, manifest and version resource, and,
# when cross-built on Linux, Wine to run the tests (ctest runs every test
# program through the emulator set here).

set(QUENDREL_PUBLISHER "The Quendrel developers")
set(QUENDREL_COPYRIGHT "Copyright (c) 2026 The Quendrel developers, MIT License")
set(QUENDREL_WINDOWS_ICON ${PROJECT_BINARY_DIR}/icons/quendrel.ico)
set(QUENDREL_VERSION_PATCH 0)
set(QUENDREL_VERSION_TWEAK 0)
if(PROJECT_VERSION_PATCH)
  set(QUENDREL_VERSION_PATCH ${PROJECT_VERSION_PATCH})
endif()
if(PROJECT_VERSION_TWEAK)
  set(QUENDREL_VERSION_TWEAK ${PROJECT_VERSION_TWEAK})
endif()

# The .ico of the executables, packed from the pictures drawn for the window
# (see cmake/iconpictures.cmake); the largest stays PNG inside it, the others
# become the bitmaps that every Windows version reads.
function(quendrel_add_windows_icon)
  find_program(ICOTOOL icotool REQUIRED)
  set(bitmaps)
  foreach(size IN LISTS QUENDREL_ICON_SIZES)
    quendrel_icon_picture(${size} picture)
    if(size EQUAL 256)
      set(largest ${picture})
    else()
      list(APPEND bitmaps ${picture})
    endif()
  endforeach()
  add_custom_command(OUTPUT ${QUENDREL_WINDOWS_ICON}
    COMMAND ${ICOTOOL} --create --output=${QUENDREL_WINDOWS_ICON} ${bitmaps} --raw=${largest}
    DEPENDS ${bitmaps} ${largest}
    VERBATIM)
  add_custom_target(quendrel_windows_icon ALL DEPENDS ${QUENDREL_WINDOWS_ICON})
endfunction()

# The icon (when the desktop program is built), manifest and version
# resource of one shipped executable.
function(quendrel_windows_resources target description)
  set(QUENDREL_EXE_NAME ${target})
  set(QUENDREL_EXE_DESCRIPTION "${description}")
  set(QUENDREL_MANIFEST ${PROJECT_SOURCE_DIR}/share/windows/quendrel.manifest)
  set(QUENDREL_RC_ICON "")
  set(depends ${QUENDREL_MANIFEST})
  if(QUENDREL_BUILD_GUI)
    set(QUENDREL_RC_ICON "IDI_ICON1 ICON \"${QUENDREL_WINDOWS_ICON}\"")
    add_dependencies(${target} quendrel_windows_icon)
    list(APPEND depends ${QUENDREL_WINDOWS_ICON})
  endif()
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/share/windows/quendrel.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${depends}")
endfunction()

# Under Wine, in a prefix of this build's own, with Qt's and the compiler's
# DLLs found where they are.
if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(QUENDREL_WINE wine)
  if(QUENDREL_WINE)
    set(dll_folders ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS})
    foreach(dll libstdc++-6.dll libwinpthread-1.dll)
      execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                      OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
      if(IS_ABSOLUTE "${found}")
        get_filename_component(folder ${found} DIRECTORY)
        get_filename_component(folder ${folder} REALPATH)
        list(APPEND dll_folders ${folder})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES dll_folders)
    set(QUENDREL_WINEPATH "")
    foreach(folder IN LISTS dll_folders)
      string(REPLACE "/" "\\" folder "Z:${folder}")
      string(APPEND QUENDREL_WINEPATH "${folder};")
    endforeach()
    set(QUENDREL_WINEPREFIX ${PROJECT_BINARY_DIR}/wineprefix)
    set(QUENDREL_WINE_TEMP ${PROJECT_BINARY_DIR}/wine-temp)
    string(REPLACE "/" "\\" QUENDREL_WINE_TEMP_NATIVE "Z:${QUENDREL_WINE_TEMP}")
    configure_file(${PROJECT_SOURCE_DIR}/cmake/wine-run.in ${PROJECT_BINARY_DIR}/wine-run @ONLY
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                                    WORLD_EXECUTE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_BINARY_DIR}/wine-run)
  endif()
endif()
