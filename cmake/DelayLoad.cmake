# Delay-load import libraries: a DLL linked through one of these is loaded on
# the first call into it rather than when the process starts (mingw's
# dlltool --output-delaylib; the helper that binds the calls is in mingwex).
# The launch modes never call the DLLs that only the window uses, so they
# never pay for loading them.
#
#   tarnlink_delay_import(VAR comctl32)   sets VAR to the library's path
#
# Made once at configure time from the toolchain's own import library, which
# names every function the DLL exports.
find_program(TARNLINK_DLLTOOL NAMES ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32-dlltool x86_64-w64-mingw32-dlltool REQUIRED)

function(tarnlink_delay_import result dll)
  find_library(import_library_${dll} NAMES lib${dll}.a REQUIRED NO_CACHE)
  set(import_library "${import_library_${dll}}")
  set(folder "${CMAKE_BINARY_DIR}/delayimp")
  set(def "${folder}/${dll}.def")
  set(library "${folder}/lib${dll}_delayload.a")
  file(MAKE_DIRECTORY "${folder}")
  if(NOT EXISTS "${library}" OR "${import_library}" IS_NEWER_THAN "${library}")
    # Every "__imp_<name>" the import library defines is a function of the DLL.
    execute_process(COMMAND ${CMAKE_NM} --defined-only "${import_library}" OUTPUT_VARIABLE symbols
                    COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "[ \t]I __imp_[A-Za-z0-9_@?$]+" imports "${symbols}")
    set(exports "")
    foreach(import IN LISTS imports)
      string(REGEX REPLACE "^[ \t]I __imp_" "" name "${import}")
      string(APPEND exports "  ${name}\n")
    endforeach()
    file(WRITE "${def}" "LIBRARY ${dll}.dll\nEXPORTS\n${exports}")
    # Run in the folder with names relative to it: dlltool names the library's
    # own symbols after the output path, and a path of the build folder would
    # make the executable's symbol file, and so its debug link, differ per folder.
    execute_process(COMMAND ${TARNLINK_DLLTOOL} --input-def ${dll}.def --dllname ${dll}.dll
                            --output-delaylib lib${dll}_delayload.a
                    WORKING_DIRECTORY "${folder}"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
  set(${result} "${library}" PARENT_SCOPE)
endfunction()
