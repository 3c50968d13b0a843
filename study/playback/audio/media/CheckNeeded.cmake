# Fails when a program lists one of the media libraries as NEEDED: they belong
# in the sound module, and linking them back in costs every start-up the
# time it takes to load them.
#   cmake -DREADELF=... -DPROGRAMS=a,b -P CheckNeeded.cmake
set(forbidden libavformat libavcodec libswresample libavutil librubberband libespeak-ng
    libmp3lame libQt6Multimedia)
if(NOT READELF)
    message(FATAL_ERROR "readelf not found")
endif()
string(REPLACE "," ";" PROGRAMS "${PROGRAMS}")
set(failed "")
foreach(program ${PROGRAMS})
    execute_process(COMMAND "${READELF}" -d "${program}" OUTPUT_VARIABLE dynamic
                    RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0 OR NOT dynamic MATCHES "NEEDED")
        message(FATAL_ERROR "cannot read the dynamic section of ${program}")
    endif()
    foreach(lib ${forbidden})
        if(dynamic MATCHES "\\[${lib}[.-]")
            list(APPEND failed "${program} needs ${lib}")
        endif()
    endforeach()
endforeach()
if(failed)
    list(JOIN failed "\n" text)
    message(FATAL_ERROR "${text}")
endif()
message(STATUS "no media library in: ${PROGRAMS}")
