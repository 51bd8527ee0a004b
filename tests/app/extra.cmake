# The kill test runs the real program as a child process.
if(TARGET test_app)
  add_dependencies(test_app countersteer)
  target_compile_definitions(test_app PRIVATE COUNTERSTEER_BIN="$<TARGET_FILE:countersteer>")
endif()
