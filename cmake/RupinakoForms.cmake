# Form resources for programs built on an installed Rupinako (part of its
# CMake package):
#
#   rupinako_embed_form(<target> NAME <resource name> FILE <form.txt>)
#
# compiles the text form <form.txt> to the binary form at build time and
# builds it into <target> as the resource (RCDATA, <resource name>), where
# ReadComponentResource and a form's InitInheritedComponent find it. The
# resource of a form class TFoo is named "TFOO". Rupinako::formc writes the
# source that registers the bytes; it is compiled into <target> itself.

function(rupinako_embed_form target)
  cmake_parse_arguments(ARG "" "NAME;FILE" "" ${ARGN})
  if(NOT ARG_NAME MATCHES "^[A-Za-z0-9_]+$" OR NOT ARG_FILE)
    message(FATAL_ERROR "rupinako_embed_form(${target}): NAME (letters, digits, _) and FILE are needed")
  endif()
  get_filename_component(file "${ARG_FILE}" ABSOLUTE)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_forms/${ARG_NAME}.cpp)
  add_custom_command(OUTPUT ${source}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/${target}_forms
                     COMMAND Rupinako::formc --source ${ARG_NAME} ${file} ${source}
                     DEPENDS ${file}
                     COMMENT "Compiling form ${ARG_NAME} from ${file}"
                     VERBATIM)
  target_sources(${target} PRIVATE ${source})
  target_link_libraries(${target} PRIVATE Rupinako::Platform)
endfunction()
