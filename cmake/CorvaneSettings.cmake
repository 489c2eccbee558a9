# Compiler settings shared by every target of the suite.
add_library(corvane_settings INTERFACE)
target_compile_options(corvane_settings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align
    -Wunused -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough
    -Wformat=2)
# GCC 12 reports string concatenations of the standard library as overlapping copies at -O2
# and above (GCC bug 105329); a false alarm that would fail every optimised -Werror build.
target_compile_options(corvane_settings INTERFACE
    $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>)
# Test programs (CORVANE_TEST_CODE, set by corvane_test) are compiled optimised in the Debug build
# too: GCC warns of a null dereference through an inlined getter only when it optimises, and
# compiling the tests a second time for that alone would double the test build.
set(corvane_test_code "$<BOOL:$<TARGET_PROPERTY:CORVANE_TEST_CODE>>")
set(corvane_optimised "$<OR:$<NOT:$<CONFIG:Debug>>,${corvane_test_code}>")
target_compile_options(corvane_settings INTERFACE
    $<$<AND:$<CONFIG:Debug>,${corvane_test_code}>:-O1>)
# GCC 12 optimising with the precompiled headers takes "." + name (operator+ of a text and a
# string) for a copy or read of an impossible length or offset: false alarms of the optimised
# builds alone.
target_compile_options(corvane_settings INTERFACE
    $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>,${corvane_optimised}>:-Wno-stringop-overflow;-Wno-stringop-overread;-Wno-array-bounds>)
if(CORVANE_WERROR)
    target_compile_options(corvane_settings INTERFACE -Werror)
endif()
if(CORVANE_FUZZ)
    # Everything the fuzz targets link carries the fuzzer's coverage; only the targets themselves
    # link the fuzzer's main (fuzz/CMakeLists.txt).
    target_compile_options(corvane_settings INTERFACE
        -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
        -fno-sanitize-recover=undefined)
    target_link_options(corvane_settings INTERFACE -fsanitize=address,undefined)
elseif(CORVANE_SANITIZE)
    target_compile_options(corvane_settings INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    # The tests' own sources are not instrumented: the checks hide most of those warnings, and
    # they cost more to compile optimised than the sources save. The code under test keeps them;
    # the test programs link the runtimes, so every allocation is still watched.
    target_compile_options(corvane_settings INTERFACE $<${corvane_test_code}:-fno-sanitize=all>)
    target_link_options(corvane_settings INTERFACE -fsanitize=address,undefined)
endif()

# corvane_module(<name> [QT <components>...] [LIBS <targets>...])
# A static library from every .cpp under the calling directory's src/ and its include/ folder.
function(corvane_module name)
    cmake_parse_arguments(M "" "" "QT;LIBS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/src/*.h
        ${CMAKE_CURRENT_SOURCE_DIR}/include/*.h)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
                                       PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
    foreach(component IN LISTS M_QT)
        target_link_libraries(${name} PUBLIC Qt6::${component})
    endforeach()
    target_link_libraries(${name} PUBLIC ${M_LIBS} PRIVATE corvane_settings)
endfunction()

# corvane_program(<name> SOURCES <files>... LIBS <targets>...)
function(corvane_program name)
    cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${P_SOURCES})
    target_link_libraries(${name} PRIVATE ${P_LIBS} corvane_settings)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endfunction()

# corvane_test(<name> SOURCES <files>... LIBS <targets>...)
# One GoogleTest executable per module; each test runs as its own process on its own sandbox.
function(corvane_test name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    set_target_properties(${name} PROPERTIES CORVANE_TEST_CODE ON)
    target_link_libraries(${name} PRIVATE ${T_LIBS} corvane_test_main corvane_settings)
    # The test main sets the environment (sandbox, platform, folders, sanitizer options) itself:
    # a list-valued ENVIRONMENT does not survive test discovery.
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300)
endfunction()
