# SPDX-FileCopyrightText: 2026 The Vonel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The libraries loaded at run time (FluidSynth, PulseAudio's client, RtMidi) are named by
# their shared object names, read from the library the build finds.

# vonel_soname(VARIABLE NAME HINTS): the shared object name of library NAME.
function(vonel_soname variable name hints)
  find_library(${variable}_FILE NAMES ${name} HINTS ${hints} REQUIRED)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${${variable}_FILE}
                  OUTPUT_VARIABLE headers RESULT_VARIABLE objdump_result)
  string(REGEX MATCH "SONAME +([^ \n]+)" soname "${headers}")
  if(NOT objdump_result EQUAL 0 OR NOT CMAKE_MATCH_1)
    message(FATAL_ERROR "Cannot read the shared object name of ${${variable}_FILE}")
  endif()
  set(${variable} ${CMAKE_MATCH_1} PARENT_SCOPE)
  message(STATUS "${name} is loaded at run time as ${CMAKE_MATCH_1}")
endfunction()
