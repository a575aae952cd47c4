# Shared build settings and the helpers that every folder's CMakeLists uses.

include(GNUInstallDirs)
# Installed, the stand-in interface tools are the programs' helpers, off PATH.
set(QM_STANDIN_TOOLS_DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/quillmere)

set(QM_CORPUS_DIR "${CMAKE_SOURCE_DIR}/../shared/corpus" CACHE PATH "Folder of real files from real applications")

add_library(qm_settings INTERFACE)
target_compile_definitions(qm_settings INTERFACE
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING)
target_compile_options(qm_settings INTERFACE -Wall -Wextra -Wpedantic)
if(QM_WERROR)
    target_compile_options(qm_settings INTERFACE -Werror)
endif()

if(QM_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()
if(QM_FUZZ)
    # Coverage for libFuzzer in every library; only the fuzz targets link the fuzzer's main.
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# qm_library(NAME LINKS...): one library per folder, made of every source in the folder.
function(qm_library name)
    file(GLOB sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.ui)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    if(sources)
        file(GLOB all CONFIGURE_DEPENDS
            ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.ui)
        add_library(${name} STATIC ${all})
        target_link_libraries(${name} PUBLIC qm_settings ${ARGN})
    else()
        # A folder that holds no code yet still takes part in the link order.
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE qm_settings ${ARGN})
    endif()
endfunction()

# qm_program(NAME): an executable that people run; --version says the project's version.
function(qm_program name)
    target_compile_definitions(${name} PRIVATE QM_VERSION="${PROJECT_VERSION}")
endfunction()

# qm_test_suite(FOLDER LINKS...): one test executable per library, tests/FOLDER/tst_*.cpp; each test
# class (marked with QM_TEST(Class)) becomes its own ctest entry so that failures name the class.
function(qm_test_suite folder)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
    if(NOT sources)
        return()
    endif()
    set(exe tst_${folder})
    add_executable(${exe} ${sources} ${CMAKE_CURRENT_SOURCE_DIR}/testmain.cpp ${CMAKE_CURRENT_SOURCE_DIR}/testsupport.h
        ${CMAKE_CURRENT_SOURCE_DIR}/testsupport.cpp ${CMAKE_CURRENT_SOURCE_DIR}/smalldisk.h
        ${CMAKE_CURRENT_SOURCE_DIR}/smalldisk.cpp)
    target_link_libraries(${exe} PRIVATE ${ARGN} qm_resources Qt6::Test)
    if(TARGET Qt6::Widgets AND "${folder}" MATCHES "^(interface|app)$")
        target_link_libraries(${exe} PRIVATE Qt6::Widgets)
        target_compile_definitions(${exe} PRIVATE QM_TEST_WIDGETS)
    endif()
    target_compile_definitions(${exe} PRIVATE
        QM_CORPUS_DIR="${QM_CORPUS_DIR}"
        QM_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
        QM_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        QM_BINARY_DIR="${CMAKE_BINARY_DIR}"
        QM_VERSION="${PROJECT_VERSION}")
    foreach(source ${sources})
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
        file(STRINGS ${source} marks REGEX "^QM_TEST\\([A-Za-z0-9_]+\\)")
        foreach(mark ${marks})
            string(REGEX REPLACE "^QM_TEST\\(([A-Za-z0-9_]+)\\).*" "\\1" class "${mark}")
            add_test(NAME ${folder}.${class} COMMAND ${exe} ${class})
            set_tests_properties(${folder}.${class} PROPERTIES
                ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QM_TOOLS_DIR=${CMAKE_BINARY_DIR}/bin"
                TIMEOUT 300)
        endforeach()
    endforeach()
endfunction()
