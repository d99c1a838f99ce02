set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

option(TARVO_WARNINGS_AS_ERRORS "Fail the build on a compiler warning" OFF)
set(TARVO_SANITIZE "" CACHE STRING "Sanitizers to build with, as -fsanitize= takes them")

# Fused multiply-add would make the same script give other numbers on a phone than on a desktop.
add_compile_options(-Wall -Wextra -Wno-missing-field-initializers -ffp-contract=off)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # This compiler sees overlapping copies in plain std::string concatenation.
    add_compile_options(-Wno-restrict)
endif()
if(TARVO_WARNINGS_AS_ERRORS)
    add_compile_options(-Werror)
endif()
if(TARVO_SANITIZE)
    add_compile_options(-fsanitize=${TARVO_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${TARVO_SANITIZE})
endif()

# Paths relative to the checkout let several checkouts share one cache.
find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${CCACHE})
endif()
# mold where the compiler in use can link with it: a cross compiler may well not find it.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=mold TARVO_LINKS_WITH_MOLD)
if(TARVO_LINKS_WITH_MOLD)
    add_link_options(-fuse-ld=mold)
endif()
add_link_options(-Wl,--as-needed)
