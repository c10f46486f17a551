# Where installed files go, and how they find each other.

# Where the private libraries live, relative to the install prefix. Snapkit is
# a component library other programs may link, so it alone goes into the
# public library folder.
set(PICBOOK_PRIVATE_LIBDIR ${CMAKE_INSTALL_LIBDIR}/picbook)
set(PICBOOK_DATADIR ${CMAKE_INSTALL_DATADIR}/picbook)

# Installed files find each other through paths relative to themselves, never
# through a path of the build machine. The build tree mirrors the install tree,
# so the same relative paths hold there.
file(RELATIVE_PATH PICBOOK_BIN_TO_PRIVATE_LIB /${CMAKE_INSTALL_BINDIR} /${PICBOOK_PRIVATE_LIBDIR})
file(RELATIVE_PATH PICBOOK_BIN_TO_PUBLIC_LIB /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_LIBDIR})
file(RELATIVE_PATH PICBOOK_BIN_TO_DATA /${CMAKE_INSTALL_BINDIR} /${PICBOOK_DATADIR})
file(RELATIVE_PATH PICBOOK_PRIVATE_LIB_TO_DATA /${PICBOOK_PRIVATE_LIBDIR} /${PICBOOK_DATADIR})

