# Run at every build (cmake -P): writes OUT with the version and the commit the tree is at,
# touching it only when that changed, so an unchanged tree rebuilds nothing.
find_package(Git QUIET)
set(commit "unknown")
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --short=12 HEAD
                  WORKING_DIRECTORY ${SRC} OUTPUT_VARIABLE head RESULT_VARIABLE head_rc
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(head_rc EQUAL 0 AND head)
    set(commit ${head})
    execute_process(COMMAND ${GIT_EXECUTABLE} status --porcelain --untracked-files=no
                    WORKING_DIRECTORY ${SRC} OUTPUT_VARIABLE changes ERROR_QUIET)
    if(changes)
      string(APPEND commit "-modified")
    endif()
  endif()
endif()
file(WRITE ${OUT}.tmp
  "#include \"app/version_info.h\"\n\n"
  "namespace sc {\n\n"
  "const char* VersionInfo::Version() { return \"${VERSION}\"; }\n"
  "const char* VersionInfo::Commit() { return \"${commit}\"; }\n\n"
  "}  // namespace sc\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUT}.tmp ${OUT})
file(REMOVE ${OUT}.tmp)
