# Packs every level document of one kind into its bundle, named without the extension,
# as the game looks assets up by bare name. The documents are stored, not deflated: a level is
# a few hundred bytes, and inflating each one costs a headless run more than reading the whole
# bundle does.
file(REMOVE ${OUT})
get_filename_component(out_dir ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${out_dir})
set(stage_dir ${out_dir}/.pack_${KIND})
file(REMOVE_RECURSE ${stage_dir})
file(MAKE_DIRECTORY ${stage_dir})
file(GLOB docs ${SRC}/*.json)
set(names)
foreach(doc IN LISTS docs)
  get_filename_component(stem ${doc} NAME_WE)
  configure_file(${doc} ${stage_dir}/${stem} COPYONLY)
  list(APPEND names ${stem})
endforeach()
find_program(ZIP_PROGRAM zip)
if(names AND ZIP_PROGRAM)
  execute_process(COMMAND ${ZIP_PROGRAM} -q -0 -X ${OUT} ${names}
                  WORKING_DIRECTORY ${stage_dir} RESULT_VARIABLE rc)
elseif(names)
  message(WARNING "zip (tools/deps.sh) not found: ${OUT} is packed deflated, slower to read")
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${OUT} --format=zip ${names}
                  WORKING_DIRECTORY ${stage_dir} RESULT_VARIABLE rc)
else()
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${OUT} --format=zip --files-from=/dev/null
                  WORKING_DIRECTORY ${stage_dir} RESULT_VARIABLE rc)
endif()
file(REMOVE_RECURSE ${stage_dir})
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "could not pack ${OUT}")
endif()
