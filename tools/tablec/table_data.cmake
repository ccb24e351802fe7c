# Table data: the table data compiler (tools/tablec) turns a table's text sources into data
# that the table's program links in (docs/table-data.md).
#
#   rz_table_data(<target> <main source>)
#
# compiles <main source> (tables/<name>/data/<name>.tbl, with the files it includes from the
# same folder) into the static library <target>, whose header
# "table_data/<name>_data.h" declares `const display::TableData& <name>_table_data()`.
# The data is a binary file that an assembler source embeds (.incbin); a small C++ source
# places its tables. Nothing generated is kept in the source tree: the files are written into
# the build folder. The shared fonts are the library rz_fonts (tools/tablec/CMakeLists.txt).
set(RZ_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
set(RZ_FONT_FILES
  ${CMAKE_SOURCE_DIR}/display/fonts/large.txt
  ${CMAKE_SOURCE_DIR}/display/fonts/medium.txt
  ${CMAKE_SOURCE_DIR}/display/fonts/small.txt)

function(rz_table_data target source)
  get_filename_component(_src ${source} ABSOLUTE)
  get_filename_component(_dir ${_src} DIRECTORY)
  get_filename_component(_name ${_src} NAME_WE)
  file(GLOB _deps CONFIGURE_DEPENDS ${_dir}/*.tbl)
  set(_out ${RZ_GENERATED_DIR}/table_data)
  file(MAKE_DIRECTORY ${_out})
  file(RELATIVE_PATH _rel ${CMAKE_SOURCE_DIR} ${_src})
  add_custom_command(
    OUTPUT ${_out}/${_name}_data.cpp ${_out}/${_name}_data.h ${_out}/${_name}_data.S ${_out}/${_name}_data.bin
    COMMAND tablec --fonts ${CMAKE_SOURCE_DIR}/display/fonts
            --emit ${_out}/${_name}_data.cpp --header ${_out}/${_name}_data.h ${_rel}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    DEPENDS tablec ${_deps} ${RZ_FONT_FILES}
    COMMENT "Compiling the table data of ${_name}"
    VERBATIM)
  set_source_files_properties(${_out}/${_name}_data.S PROPERTIES OBJECT_DEPENDS ${_out}/${_name}_data.bin)
  add_library(${target} STATIC ${_out}/${_name}_data.cpp ${_out}/${_name}_data.S ${_out}/${_name}_data.h)
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR} ${RZ_GENERATED_DIR})
  target_link_libraries(${target} PUBLIC rz_fonts)
endfunction()
