# A mail tool added by its file under src/scan/tools and its row of the
# mail-tool table, and nothing else: the program's sources are copied, the
# tool of tests/product/added_tool put in (its file datelog.cpp; its row, its
# LogType value and its readers' two declarations, each inserted where the
# others stand), and kestral alone built from the copy, without optimisation
# and with the libraries as unity builds (the tool's file is compiled alone).
# The built program then lists the tool in --help, checks a configuration
# with a hub of it, and counts its log into the bulletins. Run by ctest with
# -D SOURCE=, OUT=, MAKE_DEMO_DATA=, GENERATOR=, CXX= and JOBS=.
#
# The tool's fuzz target is the log target built for its file (the fuzz
# build makes one for every file of src/scan/tools); here its entry, which
# finds the tool's row by the file's name, runs once on the tool's log in a
# build without libFuzzer, linked from the copy as the fuzz build links it.
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE ${OUT})
set(tree ${OUT}/source)
set(fixture ${SOURCE}/tests/product/added_tool)
foreach(part src cmake man packaging examples tools bench CMakeLists.txt README.md)
    file(COPY ${SOURCE}/${part} DESTINATION ${tree})
endforeach()
file(COPY ${fixture}/datelog.cpp DESTINATION ${tree}/src/scan/tools)
# The log fuzz target's entry with a main of its own, for the copy alone.
file(COPY ${SOURCE}/tests/fuzz/log_scans_fuzz.cpp ${SOURCE}/tests/fuzz/fuzz_support.h
    DESTINATION ${tree}/tests/fuzz)
file(COPY ${fixture}/fuzz_one_input.cpp DESTINATION ${tree}/tests/fuzz)
file(APPEND ${tree}/CMakeLists.txt "
add_executable(datelog_log_input tests/fuzz/log_scans_fuzz.cpp tests/fuzz/fuzz_one_input.cpp)
target_include_directories(datelog_log_input PRIVATE tests)
target_link_libraries(datelog_log_input PRIVATE kestral_core)
target_compile_definitions(datelog_log_input PRIVATE KESTRAL_FUZZ_TOOL=\"datelog\")
")

# Puts the fixture's text in front of the first place the anchor stands in
# the file.
function(insert_before file anchor textFile)
    file(READ ${tree}/${file} text)
    file(READ ${fixture}/${textFile} added)
    string(FIND "${text}" "${anchor}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "no \"${anchor}\" in ${file}")
    endif()
    string(SUBSTRING "${text}" 0 ${at} head)
    string(SUBSTRING "${text}" ${at} -1 tail)
    file(WRITE ${tree}/${file} "${head}${added}${tail}")
endfunction()
insert_before(src/shared/log_type.h "};\n" log_type.txt)
insert_before(src/scan/mail_tools.cpp "};\n\n}  // namespace\n" row.txt)
insert_before(src/scan/tools/tool_readers.h "\n}  // namespace kestral::scan" declarations.txt)

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out
        ERROR_VARIABLE out)
    if(NOT status EQUAL 0)
        list(JOIN ARGN " " command)
        message(FATAL_ERROR "${command} ended with ${status}:\n${out}")
    endif()
    set(out "${out}" PARENT_SCOPE)
endfunction()
run(${CMAKE_COMMAND} -S ${tree} -B ${OUT}/build -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX}
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 -DBUILD_TESTING=OFF -DKESTRAL_WERROR=ON
    -DKESTRAL_UNITY_LIBRARIES=ON)
run(${CMAKE_COMMAND} --build ${OUT}/build --target kestral datelog_log_input -j ${JOBS})
set(kestral ${OUT}/build/kestral)

run(${kestral} --help)
if(NOT out MATCHES "DateLog")
    message(FATAL_ERROR "--help lists no DateLog:\n${out}")
endif()

# A BBS whose one hub is the new tool's: two nights of its log, one line a
# transfer, in the month the run's time is fixed to.
set(bbs ${OUT}/bbs)
file(WRITE ${OUT}/bbs.txt "version 4.10\nbbsname Added Tool BBS\nmax-conference 9\n"
    "file-areas 10\nconference 0 Main Board\nconference 3 Date Chat\nconference 5 Date News\n")
file(MAKE_DIRECTORY ${bbs}/WC ${bbs}/LOGS)
run(${MAKE_DEMO_DATA} ${OUT}/bbs.txt ${bbs}/WC)
file(WRITE ${bbs}/WC/KESTRAL.CFG "BBSNAME=Added Tool BBS\r\nBULLETIN=C:\\WC\\BULL5.TXT\r\n"
    "HELLO=C:\\WC\\HELLO.TXT\r\nLOGFILE=C:\\LOGS\\DATE.LOG\r\nLOGTYPE=DATELOG\r\n"
    "NETNAME=Date Net\r\n")
file(WRITE ${bbs}/LOGS/DATE.LOG "12-19-26 01:30 3 12 4\r\n12-18-26 02:10 5 7 0\r\n"
    "12-19-26 01:45 3 1 1\r\n")
set(night KESTRAL_DRIVES=C=${bbs} TERM=dumb LANG=C KESTRAL_TEST_NOW=2026-12-20T02:49:00+01:00)

run(${CMAKE_COMMAND} -E chdir ${bbs}/WC ${CMAKE_COMMAND} -E env ${night} ${kestral} --check)
foreach(line "1: DateLog" "last transfer: 12-19-26 01:45" "column dates from this log: 12-19-26, 12-18-26"
        "configuration test is successful")
    string(FIND "${out}" "${line}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "kestral --check shows no \"${line}\":\n${out}")
    endif()
endforeach()

# The night's run: each line counted in its conference and its date's column.
run(${CMAKE_COMMAND} -E chdir ${bbs}/WC ${CMAKE_COMMAND} -E env ${night} ${kestral})
file(READ ${bbs}/WC/BULL5.TXT summary)
foreach(row "Dec 19th  01:45    Date Net"
        "3 Date Chat                     13   5      0   0      0   0      0   0"
        "5 Date News                      0   0      7   0      0   0      0   0"
        "DAILY TOTALS:      13   5      7   0      0   0      0   0")
    string(FIND "${summary}" "${row}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the summary has no \"${row}\":\n${summary}")
    endif()
endforeach()
file(READ ${bbs}/WC/HELLO.TXT hello)
string(FIND "${hello}" "The system received 13 messages, and sent 5 messages." at)
if(at EQUAL -1)
    message(FATAL_ERROR "the DateLog log is not counted in the hello bulletin:\n${hello}")
endif()

# The fuzz target's entry on the same log and on bytes that are no log.
file(WRITE ${OUT}/noise.log "\r\n12-19-2\r\n99-99-99 99:99 -5 1e40 &HFFFF\r\n-- \r\n")
run(${OUT}/build/datelog_log_input ${bbs}/LOGS/DATE.LOG ${OUT}/noise.log)
