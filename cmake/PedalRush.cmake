# pr_library(NAME SOURCES... [LINKS targets...])
# One library per source folder. Includes go by full path from src/, and a library's public
# include path holds its own folder only: build/include/<target>/platform/engine links to
# src/platform/engine. A target therefore sees its folder and the folders of what it links
# (through their public links), so an include against the dependency order does not build.
# scripts/check_layers.py checks every include against the links as well (the `layers` test).
function(pr_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
    if(folder STREQUAL "" OR folder MATCHES "^\\.\\.")
        message(FATAL_ERROR "pr_library(${name}): ${CMAKE_CURRENT_SOURCE_DIR} is not a folder under src/")
    endif()
    set(stage ${PROJECT_BINARY_DIR}/include/${name})
    get_filename_component(parent ${stage}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${stage}/${folder} SYMBOLIC)
    target_include_directories(${name} PUBLIC ${stage})
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
    set_property(TARGET ${name} PROPERTY PR_FOLDER ${folder})
endfunction()

# pr_test(NAME SOURCES... [LINKS targets...]): a GoogleTest executable registered with CTest.
# It sees tests/ (for the fixtures) and what it links, nothing else of src/.
function(pr_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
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

# Quotes a list as a JSON array of strings (paths and target names need no escapes).
function(pr_json_array out)
    set(items "")
    foreach(item IN LISTS ARGN)
        list(APPEND items "\"${item}\"")
    endforeach()
    list(JOIN items ", " joined)
    set(${out} "[${joined}]" PARENT_SCOPE)
endfunction()

function(pr_collect_targets dir out)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(sub IN LISTS subdirs)
        pr_collect_targets(${sub} found)
        list(APPEND targets ${found})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

# pr_write_layer_map(FILE): once every target exists, writes what the include check needs: each
# target's folder (libraries), sources, direct links and the links its dependents inherit.
function(pr_write_layer_map file)
    pr_collect_targets(${PROJECT_SOURCE_DIR} targets)
    set(entries "")
    foreach(t IN LISTS targets)
        get_target_property(type ${t} TYPE)
        if(type STREQUAL "UTILITY")
            continue()
        endif()
        get_target_property(folder ${t} PR_FOLDER)
        get_target_property(dir ${t} SOURCE_DIR)
        file(RELATIVE_PATH dir ${PROJECT_SOURCE_DIR} ${dir})
        get_target_property(sources ${t} SOURCES)
        if(NOT sources)
            set(sources "")
        endif()
        set(paths "")
        foreach(s IN LISTS sources)
            if(s MATCHES "^\\$<")
                continue()
            endif()
            get_filename_component(s ${s} ABSOLUTE BASE_DIR ${PROJECT_SOURCE_DIR}/${dir})
            file(RELATIVE_PATH s ${PROJECT_SOURCE_DIR} ${s})
            if(NOT s MATCHES "^\\.\\.")
                list(APPEND paths ${s})
            endif()
        endforeach()
        # Direct links, and the public ones a dependent sees; a private link of a static
        # library shows up as $<LINK_ONLY:...> and passes on no include path.
        get_target_property(links ${t} LINK_LIBRARIES)
        get_target_property(public ${t} INTERFACE_LINK_LIBRARIES)
        foreach(var links public)
            if(NOT ${var})
                set(${var} "")
            endif()
            list(FILTER ${var} EXCLUDE REGEX "^\\$<")
        endforeach()
        if(NOT folder)
            set(folder "")
        endif()
        pr_json_array(sources_json ${paths})
        pr_json_array(links_json ${links})
        pr_json_array(public_json ${public})
        list(APPEND entries
             "    \"${t}\": {\"folder\": \"${folder}\", \"dir\": \"${dir}\", \"sources\": ${sources_json},\n     \"links\": ${links_json}, \"public\": ${public_json}}")
    endforeach()
    list(JOIN entries ",\n" body)
    file(CONFIGURE OUTPUT ${file} CONTENT "{\n  \"root\": \"${PROJECT_SOURCE_DIR}\",\n  \"targets\": {\n${body}\n  }\n}\n" @ONLY)
endfunction()
