# Precompiled headers: the standard library, Qt and GoogleTest headers most sources include are
# parsed once per build instead of once per source. Three sets, each compiled once by a target of
# its own and reused by every target of its kind: engines (Qt Core), windows (Qt Widgets) and test
# programs (Qt Widgets, QtTest and GoogleTest). A target takes the set of what it links, so an
# engine never sees a widget header it does not include itself.
#
# A reused header only serves a target compiled with the same options; the three hosts link
# corvane_settings as every target does; a target whose options differ is warned of
# (-Winvalid-pch), an error in CI.

set(corvane_pch_core_headers
    <algorithm> <array> <cmath> <cstdint> <cstdlib> <cstring> <filesystem> <fstream>
    <functional> <map> <memory> <optional> <set> <span> <string> <string_view> <vector>
    <QByteArray> <QCoreApplication> <QObject> <QString> <QStringList> <QTimer>)
set(corvane_pch_widgets_headers
    ${corvane_pch_core_headers}
    <QAction> <QApplication> <QComboBox> <QDialog> <QImage> <QKeyEvent> <QLabel> <QLineEdit>
    <QListWidget> <QMenu> <QMouseEvent> <QPainter> <QPixmap> <QPointer> <QPushButton> <QWidget>)
set(corvane_pch_test_headers
    ${corvane_pch_widgets_headers}
    <gtest/gtest.h> <gmock/gmock.h>)
# QtTest stays out of the set, and out of what its host links: QtTest defines the test's own folder
# (QT_TESTCASE_BUILDDIR) for each test program, and a macro the host defined otherwise makes the
# header unusable.

# corvane_pch_host(<kind> <link targets>...): corvane_pch_<kind>, which compiles the set.
function(corvane_pch_host kind)
    set(source ${CMAKE_BINARY_DIR}/corvane_pch/${kind}.cpp)
    if(NOT EXISTS ${source})
        file(WRITE ${source} "// Compiles the precompiled headers of its kind.\n")
    endif()
    add_library(corvane_pch_${kind} STATIC ${source})
    set_target_properties(corvane_pch_${kind} PROPERTIES AUTOMOC OFF)
    target_link_libraries(corvane_pch_${kind} PRIVATE ${ARGN} corvane_settings)
    target_precompile_headers(corvane_pch_${kind} PRIVATE ${corvane_pch_${kind}_headers})
endfunction()

# Whether a target links (directly or through the corvane libraries it links) one of the marks.
function(corvane_pch_links target marks result)
    set(found OFF)
    set(pending ${target})
    set(seen "")
    while(pending AND NOT found)
        list(POP_FRONT pending current)
        if(current IN_LIST seen OR NOT TARGET ${current})
            continue()
        endif()
        list(APPEND seen ${current})
        get_target_property(kind ${current} TYPE)
        set(libs "")
        if(NOT kind STREQUAL "INTERFACE_LIBRARY")
            get_target_property(libs ${current} LINK_LIBRARIES)
        endif()
        get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
        foreach(lib IN LISTS libs interface)
            if(lib IN_LIST marks)
                set(found ON)
            elseif(lib MATCHES "^corvane_")
                list(APPEND pending ${lib})
            endif()
        endforeach()
    endwhile()
    set(${result} ${found} PARENT_SCOPE)
endfunction()

# corvane_precompile_headers(<directories>...): every library and program of the suite below the
# given folders reuses the set of its kind.
function(corvane_precompile_headers)
    corvane_pch_host(core Qt6::Core)
    corvane_pch_host(widgets Qt6::Widgets)
    if(TARGET corvane_test_main)
        corvane_pch_host(test Qt6::Widgets GTest::gtest GTest::gmock)
        # Compiled as the test programs are (CorvaneSettings.cmake).
        set_target_properties(corvane_pch_test PROPERTIES CORVANE_TEST_CODE ON)
    endif()
    set(directories ${ARGN})
    while(directories)
        list(POP_FRONT directories dir)
        get_property(subdirectories DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
        list(APPEND directories ${subdirectories})
        get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
        foreach(target IN LISTS targets)
            get_target_property(type ${target} TYPE)
            if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$" OR target MATCHES "^corvane_pch_")
                continue()
            endif()
            # One source gains nothing from a header set it does not share.
            get_target_property(sources ${target} SOURCES)
            list(FILTER sources INCLUDE REGEX "\\.cpp$")
            list(LENGTH sources count)
            if(count LESS 2)
                continue()
            endif()
            corvane_pch_links(${target} "corvane_test_main" is_test)
            corvane_pch_links(${target} "Qt6::Widgets" is_widgets)
            corvane_pch_links(${target} "Qt6::Core" is_core)
            if(is_test AND TARGET corvane_pch_test)
                set(host corvane_pch_test)
            elseif(is_widgets)
                set(host corvane_pch_widgets)
            elseif(is_core)
                set(host corvane_pch_core)
            else()
                continue()
            endif()
            target_precompile_headers(${target} REUSE_FROM ${host})
            # A header the compiler cannot use is said, not silently parsed again.
            target_compile_options(${target} PRIVATE -Winvalid-pch)
        endforeach()
    endwhile()
endfunction()
