# How every library, program and test of the tree is added, so they all get
# the same version, visibility, include root, install place and test setup.

include(GenerateExportHeader)

set(PICBOOK_INCLUDE_OUT ${PROJECT_BINARY_DIR}/include)

# One precompiled header of the common Qt and standard headers, reused by
# every library (they share their compile flags: position-independent code,
# hidden symbols).
add_library(picbook_product_pch OBJECT ${CMAKE_CURRENT_LIST_DIR}/pch/ProductPch.cpp)
target_link_libraries(picbook_product_pch PRIVATE Qt6::Core Qt6::Gui)
set_target_properties(picbook_product_pch PROPERTIES
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_precompile_headers(picbook_product_pch PRIVATE ${CMAKE_CURRENT_LIST_DIR}/pch/ProductPch.h)

# picbook_library(<target> SHARED|STATIC [PUBLIC_COMPONENT] [MOC]
#                 EXPORT_HEADER <module/dir> SOURCES <files>...)
# Adds Picbook::<target without "picbook_"> with the include root of the
# tree and an export header <module/dir>/<base>_export.h defining
# <BASE>_EXPORT, where <base> is the target name without "picbook_". Shared
# libraries get the project's version and SONAME, hidden symbols (only what is
# marked <BASE>_EXPORT is visible) and are installed into the private library
# folder, or the public one with PUBLIC_COMPONENT. MOC runs moc on the
# sources, for libraries with Q_OBJECT classes.
function(picbook_library target type)
    cmake_parse_arguments(arg "PUBLIC_COMPONENT;MOC" "EXPORT_HEADER" "SOURCES" ${ARGN})
    string(REGEX REPLACE "^picbook_" "" base ${target})
    add_library(${target} ${type} ${arg_SOURCES})
    add_library(Picbook::${base} ALIAS ${target})
    target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
                                                $<BUILD_INTERFACE:${PICBOOK_INCLUDE_OUT}>)
    generate_export_header(${target} BASE_NAME ${base}
        EXPORT_FILE_NAME ${PICBOOK_INCLUDE_OUT}/${arg_EXPORT_HEADER}/${base}_export.h)
    set_target_properties(${target} PROPERTIES
        CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON AUTOMOC ${arg_MOC})
    target_precompile_headers(${target} REUSE_FROM picbook_product_pch)
    if(type STREQUAL "STATIC")
        string(TOUPPER ${base} upper)
        target_compile_definitions(${target} PUBLIC ${upper}_STATIC_DEFINE)
        return()
    endif()
    set_target_properties(${target} PROPERTIES VERSION ${PROJECT_VERSION}
                                               SOVERSION ${PROJECT_VERSION_MAJOR})
    # Every shared library names the C library, also one that calls nothing
    # of it directly (Debian's checks expect it).
    target_link_options(${target} PRIVATE "LINKER:--push-state,--no-as-needed,-lc,--pop-state")
    if(arg_PUBLIC_COMPONENT)
        set_target_properties(${target} PROPERTIES
            LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${CMAKE_INSTALL_LIBDIR}
            INSTALL_RPATH "$ORIGIN/picbook")
        install(TARGETS ${target} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
                NAMELINK_SKIP)
    else()
        set_target_properties(${target} PROPERTIES
            LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${PICBOOK_PRIVATE_LIBDIR}
            INSTALL_RPATH "$ORIGIN:$ORIGIN/..")
        install(TARGETS ${target} LIBRARY DESTINATION ${PICBOOK_PRIVATE_LIBDIR}
                NAMELINK_SKIP)
    endif()
endfunction()

# picbook_program(<target> [MOC] [NO_INSTALL] SOURCES <files>...)
# A program in bin/ that finds the private libraries beside it.
function(picbook_program target)
    cmake_parse_arguments(arg "MOC;NO_INSTALL" "" "SOURCES" ${ARGN})
    add_executable(${target} ${arg_SOURCES})
    set_target_properties(${target} PROPERTIES
        AUTOMOC ${arg_MOC}
        INSTALL_RPATH "$ORIGIN/${PICBOOK_BIN_TO_PRIVATE_LIB}:$ORIGIN/${PICBOOK_BIN_TO_PUBLIC_LIB}")
    if(NOT arg_NO_INSTALL)
        install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    endif()
endfunction()

# Test code is compiled lighter than the product (the code under test keeps
# its own flags) and shares one precompiled header of the Qt and GoogleTest
# headers that nearly every test includes.
set(PICBOOK_TEST_COMPILE_OPTIONS -O1 -g1)

# picbook_test(<name> [MAIN gtest|gui|widgets] [MOC] [SOURCES <files>...]
#              LIBS <targets>...)
# One test program, named after its file <name>.cpp unless SOURCES are given,
# registered with CTest case by case. MAIN says which main() it runs under:
# GoogleTest's own (default), one with a QGuiApplication, or one with a
# QApplication. Every case runs offscreen and takes the installed data from
# the build tree; the test itself makes its home hermetic.
function(picbook_test name)
    cmake_parse_arguments(arg "MOC" "MAIN" "SOURCES;LIBS" ${ARGN})
    if(NOT arg_SOURCES)
        set(arg_SOURCES ${name}.cpp)
    endif()
    if(NOT arg_MAIN)
        set(arg_MAIN gtest)
    endif()
    add_executable(${name} ${arg_SOURCES})
    set_target_properties(${name} PROPERTIES AUTOMOC ${arg_MOC})
    target_compile_options(${name} PRIVATE ${PICBOOK_TEST_COMPILE_OPTIONS})
    target_link_libraries(${name} PRIVATE ${arg_LIBS} Picbook::testsupport
                                          Picbook::test_main_${arg_MAIN})
    target_precompile_headers(${name} REUSE_FROM picbook_test_pch)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES NO_PRETTY_TYPES
        PROPERTIES ENVIRONMENT
            "QT_QPA_PLATFORM=offscreen;PICBOOK_DATA_DIR=${PICBOOK_DATA_OUT}")
endfunction()
