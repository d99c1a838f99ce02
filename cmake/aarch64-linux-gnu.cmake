# Builds for 64-bit Arm Linux with Debian's cross compiler, the arm64 -dev packages, and the arm64
# libunibreak and zbar unpacked into build/arm64-unpacked, as docs/architecture.md tells:
#   cmake --preset release -B build/arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Neither library's arm64 package installs beside the native one, so their files are unpacked.
get_filename_component(TARVO_ARM64_UNPACKED "${CMAKE_CURRENT_LIST_DIR}/../build/arm64-unpacked"
    ABSOLUTE)
foreach(pc usr/lib/pkgconfig/libunibreak.pc usr/lib/aarch64-linux-gnu/pkgconfig/zbar.pc)
    if(NOT EXISTS "${TARVO_ARM64_UNPACKED}/${pc}")
        message(FATAL_ERROR "No ${TARVO_ARM64_UNPACKED}/${pc}: unpack the arm64 libunibreak and "
            "zbar as docs/architecture.md tells")
    endif()
endforeach()

# The wrapper looks only where arm64 .pc files are: the native libunibreak.pc sits in
# /usr/lib/pkgconfig, which serves every architecture, so the search is set here and no
# PKG_CONFIG_PATH of the shell adds to it.
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig:\
${TARVO_ARM64_UNPACKED}/usr/lib/aarch64-linux-gnu/pkgconfig:\
${TARVO_ARM64_UNPACKED}/usr/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
