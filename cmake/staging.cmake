# Stages the run folder: res/ (with the certificate bundle taken from the
# system's authorities) into build/run/, the text data of data/ into build/data/.
# Generators under tools/ add their outputs to the same target.

set(BRACKWATER_SYSTEM_CA_BUNDLE /etc/ssl/certs/ca-certificates.crt
    CACHE FILEPATH "Certificate authorities staged as res/ca-bundle.crt")

set(staged_trees "")
foreach(tree res data)
  if(EXISTS ${PROJECT_SOURCE_DIR}/${tree})
    list(APPEND staged_trees ${tree})
  endif()
endforeach()
set(stage_commands "")
if("res" IN_LIST staged_trees)
  list(APPEND stage_commands
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/res ${BRACKWATER_RUN_DIR}/res)
endif()
if("data" IN_LIST staged_trees)
  list(APPEND stage_commands
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/data ${BRACKWATER_DATA_DIR})
endif()

add_custom_target(brackwater_stage ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${BRACKWATER_RUN_DIR}/res ${BRACKWATER_DATA_DIR}
  ${stage_commands}
  COMMAND ${CMAKE_COMMAND} -E copy ${BRACKWATER_SYSTEM_CA_BUNDLE} ${BRACKWATER_RUN_DIR}/res/ca-bundle.crt
  COMMENT "Staging build/run and build/data"
  VERBATIM)
