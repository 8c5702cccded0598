# A release build takes Debian's hardening from dpkg-buildflags, as a Debian package build
# would: fortified functions, the stack protector, relro and immediate binding (the compiler
# makes PIE by default). Its -O and -g are left to the build type. Builds under the
# sanitizers or libFuzzer keep their own instrumentation instead.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
option(PKO_DEBIAN_BUILD_FLAGS "Take the hardening flags of dpkg-buildflags in a release build" ON)
if(PKO_DEBIAN_BUILD_FLAGS AND DPKG_BUILDFLAGS AND NOT PKO_SANITIZE AND NOT PKO_BUILD_FUZZ
   AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                    ${DPKG_BUILDFLAGS} --get ${kind}
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
            COMMAND_ERROR_IS_FATAL ANY)
        separate_arguments(flags UNIX_COMMAND "${flags}")
        list(FILTER flags EXCLUDE REGEX "^-(O.*|g)$")
        if(kind STREQUAL "LDFLAGS")
            add_link_options(${flags})
        else()
            add_compile_options(${flags})
        endif()
    endforeach()
endif()
