# pr_library(NAME SOURCES... [LINKS targets...])
# One library per source folder; it names exactly what it links, so an include across the
# dependency order fails to build. Includes go by full path from src/.
function(pr_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
endfunction()

# pr_test(NAME SOURCES... [LINKS targets...]): a GoogleTest executable registered with CTest.
function(pr_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gtest_main GTest::gmock)
    # Tests find the tree and the built executables through these two definitions.
    target_compile_definitions(${name} PRIVATE PR_SOURCE_DIR="${PROJECT_SOURCE_DIR}" PR_BINARY_DIR="${PROJECT_BINARY_DIR}")
    # No sound card here: OpenAL's null driver keeps sound tests silent and working.
    set(properties ENVIRONMENT "ALSOFT_DRIVERS=null")
    # Leak detection skips the libraries' own leaks listed in tests/lsan.supp, in the tests and
    # in the runs of the game they start.
    list(APPEND properties ENVIRONMENT_MODIFICATION
         "LSAN_OPTIONS=set:suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
    if(ARG_LABELS)
        list(APPEND properties LABELS "${ARG_LABELS}")
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()
