# Run by `cmake --install` (cmake/Install.cmake): installs the headers
# RUPINAKO_HEADERS (paths under RUPINAKO_SOURCE_DIR) as
# <prefix>/<RUPINAKO_INCLUDEDIR>/rupinako/<path>, with every include of
# another header of the tree ("platform/...", "components/...") turned into
# <rupinako/platform/...>. The rewritten copies are made in a folder of this
# install's own (named after its destination) under RUPINAKO_HEADER_STAGE, as
# installs may run side by side (cpack's and a staging one), installed from
# there, and removed.

string(MD5 id "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(stage "${RUPINAKO_HEADER_STAGE}/${id}")
foreach(header IN LISTS RUPINAKO_HEADERS)
  file(READ "${RUPINAKO_SOURCE_DIR}/${header}" text)
  string(REGEX REPLACE "(^|\n)([ \t]*#[ \t]*include[ \t]*)\"((platform|components)/[^\"]+)\""
         "\\1\\2<rupinako/\\3>" text "${text}")
  file(WRITE "${stage}/rupinako/${header}" "${text}")
  get_filename_component(dir "${header}" DIRECTORY)
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${RUPINAKO_INCLUDEDIR}/rupinako/${dir}" TYPE FILE
       FILES "${stage}/rupinako/${header}")
endforeach()
file(REMOVE_RECURSE "${stage}")
