# The Windows zip's text files, in code page 437 with CR LF line ends, so that
# TYPE, EDIT and Notepad show them as they are meant:
#   KIND=readme  README.TXT from docs/README-windows.md, each {{README.md
#                intro}} or {{README.md ## HEADING}} line replaced by that part
#                of README.md, so that the text both READMEs share is written
#                once; Markdown's marks dropped, headings underlined.
#   KIND=manual  KESTRAL.TXT, the manual page man/kestral.1 as plain text.
# Run as cmake -D KIND= -D SOURCE_DIR= -D OUT= -D VERSION= -D ICONV= -D GROFF= -P.
cmake_minimum_required(VERSION 3.20)

# The part of README.md under a heading ("## KESTRAL.CFG"), up to the next
# heading of that level; "intro" is what stands under the title.
function(readme_part name out)
    file(READ ${SOURCE_DIR}/README.md linux)
    if(name STREQUAL "intro")
        string(FIND "${linux}" "\n" start)
    else()
        string(FIND "${linux}" "\n${name}\n" start)
        if(start EQUAL -1)
            message(FATAL_ERROR "README.md has no heading '${name}'")
        endif()
        string(LENGTH "\n${name}" heading)
        math(EXPR start "${start} + ${heading}")
    endif()
    string(SUBSTRING "${linux}" ${start} -1 rest)
    string(FIND "${rest}" "\n## " end)
    string(SUBSTRING "${rest}" 0 ${end} part)
    string(STRIP "${part}" part)
    set(${out} "${part}" PARENT_SCOPE)
endfunction()

# Markdown as plain text: the code marks and link targets dropped, each
# heading underlined (= for the title, - for the others).
function(plain_text text out)
    string(REPLACE "`" "" text "${text}")
    string(REGEX REPLACE "\\[([^]\n]*)\\]\\([^)\n]*\\)" "\\1" text "${text}")
    string(REGEX MATCHALL "(^|\n)##? [^\n]*" headings "${text}")
    foreach(line ${headings})
        string(REGEX REPLACE "^\n" "" line "${line}")
        string(REGEX REPLACE "^##? " "" title "${line}")
        string(LENGTH "${title}" length)
        if(line MATCHES "^# ")
            string(REPEAT "=" ${length} rule)
        else()
            string(REPEAT "-" ${length} rule)
        endif()
        string(REPLACE "${line}\n" "${title}\n${rule}\n" text "${text}")
    endforeach()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The text with CR LF line ends, turned from the given code into code page 437.
function(write_cp437 text from)
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE ${OUT}.source "${text}")
    execute_process(COMMAND ${ICONV} -f ${from} -t CP437 ${OUT}.source
        OUTPUT_FILE ${OUT} RESULT_VARIABLE converted ERROR_VARIABLE why)
    file(REMOVE ${OUT}.source)
    if(NOT converted EQUAL 0)
        file(REMOVE ${OUT})
        message(FATAL_ERROR "${OUT}: a character code page 437 lacks: ${why}")
    endif()
endfunction()

if(KIND STREQUAL "readme")
    file(READ ${SOURCE_DIR}/docs/README-windows.md text)
    string(REGEX MATCHALL "{{README.md [^}\n]*}}" shared "${text}")
    foreach(place ${shared})
        string(REGEX REPLACE "^{{README.md (.*)}}$" "\\1" name "${place}")
        readme_part("${name}" part)
        string(REPLACE "${place}" "${part}" text "${text}")
    endforeach()
    string(REPLACE "@VERSION@" "${VERSION}" text "${text}")
    plain_text("${text}" text)
    write_cp437("${text}" UTF-8)
elseif(KIND STREQUAL "manual")
    # Plain text without the overstrikes of bold and underline, in Latin-1,
    # whose letters code page 437 has.
    execute_process(COMMAND ${GROFF} -man -Tlatin1 -P-cbu ${SOURCE_DIR}/man/kestral.1
        OUTPUT_VARIABLE text RESULT_VARIABLE made ERROR_QUIET)
    if(NOT made EQUAL 0)
        message(FATAL_ERROR "groff could not set man/kestral.1")
    endif()
    write_cp437("${text}" LATIN1)
else()
    message(FATAL_ERROR "KIND is readme or manual")
endif()
