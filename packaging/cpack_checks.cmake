# Run by cpack before it builds a package of this project.
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_TARVEK_STATIC_PROGRAMS)
  message(FATAL_ERROR
    "The Debian package takes dynamically linked programs, but ${CPACK_TARVEK_STATIC_PROGRAMS} "
    "are linked statically: configure with -DTARVEK_STATIC_RUNTIME=OFF, or build the package "
    "with `cmake --workflow --preset package`.")
endif()
