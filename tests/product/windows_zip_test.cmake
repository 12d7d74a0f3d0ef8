# The Windows zip as a sysop gets it: made by CPack from this build, unpacked,
# and the unpacked kestral.exe run under wine: its texts for TYPE and Notepad,
# its programs, and its sample configuration checked beside the demo BBS it
# names. Run by ctest with -D BUILD=, OUT=, CPACK=, EMULATOR=, VERSION= and
# SOURCE=.
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${CPACK} -G ZIP --config ${BUILD}/CPackConfig.cmake -B ${OUT}
    RESULT_VARIABLE made OUTPUT_VARIABLE log ERROR_VARIABLE log)
set(zip ${OUT}/kestral-${VERSION}-win64.zip)
if(NOT made EQUAL 0 OR NOT EXISTS ${zip})
    message(FATAL_ERROR "no ${zip}:\n${log}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${zip} OUTPUT_VARIABLE listing)
string(STRIP "${listing}" listing)
string(REPLACE "\n" ";" entries "${listing}")
set(top kestral-${VERSION}-win64)
set(expected ${top}/kestral.exe ${top}/kestral-view.exe ${top}/README.TXT ${top}/KESTRAL.TXT
    ${top}/KESTRAL.CFG)
foreach(entry ${expected})
    if(NOT entry IN_LIST entries)
        message(FATAL_ERROR "${entry} is not in the zip:\n${listing}")
    endif()
endforeach()
list(LENGTH entries count)
list(LENGTH expected wanted)
if(NOT count EQUAL wanted)
    message(FATAL_ERROR "the zip holds more than the two programs, the README, the manual and the sample:\n${listing}")
endif()

file(MAKE_DIRECTORY ${OUT}/unpacked)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${zip} WORKING_DIRECTORY ${OUT}/unpacked)
set(unpacked ${OUT}/unpacked/${top})
# Text files for TYPE, EDIT and Notepad: every line ends in CR LF, and the
# letters are code page 437 (no UTF-8, no overstrikes of a terminal).
foreach(text README.TXT KESTRAL.TXT KESTRAL.CFG)
    file(READ ${unpacked}/${text} bytes HEX)
    string(REGEX REPLACE "0d0a" "" without "${bytes}")
    if(without MATCHES "0a")
        message(FATAL_ERROR "${text} has a line end without CR")
    endif()
    # One byte a word: the start of a UTF-8 sequence, or a backspace.
    string(REGEX REPLACE "(..)" "\\1 " bytes "${bytes}")
    string(REGEX MATCH "(^| )(c2|c3|e2) [89ab]" utf8 "${bytes}")
    string(FIND "${bytes}" " 08 " overstrike)
    if(utf8 OR NOT overstrike EQUAL -1)
        message(FATAL_ERROR "${text} is not plain code page 437 text")
    endif()
endforeach()
file(READ ${unpacked}/README.TXT bytes HEX)
string(REGEX REPLACE "(..)" "\\1 " bytes "${bytes}")
string(FIND "${bytes}" "4d 9a 4c 4c " letters)
if(letters EQUAL -1)
    message(FATAL_ERROR "README.TXT does not write MUELL with the code page 437 letter")
endif()
# (file(READ) as text gives the lines without their CR.)
file(READ ${unpacked}/README.TXT readme)
foreach(words "KESTRAL.TXT" "CD /D C:\\WC" "C:\\WC\\KESTRAL.EXE > C:\\WC\\KESTRAL.LOG 2>&1"
        "Task Scheduler" "edit it for the real")
    string(FIND "${readme}" "${words}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "README.TXT does not say '${words}'")
    endif()
endforeach()
file(READ ${unpacked}/KESTRAL.TXT manual)
if(NOT manual MATCHES "^KESTRAL\\(1\\)" OR NOT manual MATCHES "\nEXIT STATUS\n")
    message(FATAL_ERROR "KESTRAL.TXT is not the manual as text")
endif()
# Both programs reach paths past 260 characters: their manifest says so.
foreach(program kestral kestral-view)
    file(STRINGS ${unpacked}/${program}.exe aware REGEX "longPathAware>true")
    if(NOT aware)
        message(FATAL_ERROR "${program}.exe has no long-path-aware manifest")
    endif()
endforeach()
foreach(program kestral kestral-view)
    execute_process(COMMAND ${EMULATOR} ${OUT}/unpacked/${top}/${program}.exe --version
        OUTPUT_VARIABLE shown RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT shown STREQUAL "${program} ${VERSION}\n")
        message(FATAL_ERROR "${program}.exe --version gave ${status}: '${shown}'")
    endif()
endforeach()

# The sample KESTRAL.CFG, beside the demo BBS it names (drive C holding WC and
# the mail tools' folders), passes the configuration test as it comes.
set(demo ${OUT}/demo)
file(COPY ${SOURCE}/examples/demo-bbs/ DESTINATION ${demo})
execute_process(COMMAND ${EMULATOR} ${BUILD}/make-demo-data.exe ${SOURCE}/examples/demo-bbs.txt
    ${demo}/WC RESULT_VARIABLE made OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT made EQUAL 0)
    message(FATAL_ERROR "make-demo-data.exe gave ${made}:\n${log}")
endif()
file(COPY ${unpacked}/KESTRAL.CFG DESTINATION ${demo}/WC)
execute_process(COMMAND ${CMAKE_COMMAND} -E env "KESTRAL_DRIVES=C=Z:${demo}" "WCHOME=C:\\WC"
    ${EMULATOR} ${unpacked}/kestral.exe --check
    WORKING_DIRECTORY ${demo}/WC RESULT_VARIABLE status OUTPUT_VARIABLE report ERROR_VARIABLE log)
if(NOT status EQUAL 0 OR NOT report MATCHES "kestral: configuration test is successful")
    message(FATAL_ERROR "the sample's kestral --check gave ${status}:\n${report}\n${log}")
endif()
