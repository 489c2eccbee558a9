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
# GCC 12 optimising with the precompiled headers takes "." + name (operator+ of a text and a
# string) for a copy of an impossible length or offset: false alarms of the optimised builds alone.
target_compile_options(corvane_settings INTERFACE
    $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>,$<NOT:$<CONFIG:Debug>>>:-Wno-stringop-overflow;-Wno-array-bounds>)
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
    target_link_libraries(${name} PRIVATE ${T_LIBS} corvane_test_main corvane_settings)
    # The test main sets the environment (sandbox, platform, folders, sanitizer options) itself:
    # a list-valued ENVIRONMENT does not survive test discovery.
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300)
endfunction()
