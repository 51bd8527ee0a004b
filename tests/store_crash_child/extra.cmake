# The crash test's writer: a child process the test kills at random moments.
add_executable(store_crash_child ${CMAKE_CURRENT_LIST_DIR}/child.cpp)
target_link_libraries(store_crash_child PRIVATE cs_options cs_store)
if(TARGET test_store)
  add_dependencies(test_store store_crash_child)
  target_include_directories(test_store PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  target_compile_definitions(test_store PRIVATE
    STORE_CRASH_CHILD="$<TARGET_FILE:store_crash_child>")
endif()
