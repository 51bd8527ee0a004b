# The end-to-end tests start the real account server as a child process and reuse the network
# tests' misbehaving peers and the small test garage.
if(TARGET test_online)
  target_include_directories(test_online PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../platform/net
                                                 ${CMAKE_CURRENT_LIST_DIR}/../profile)
  if(TARGET countersteer-server)
    target_sources(test_online PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../platform/net/test_peers.cpp)
    target_link_libraries(test_online PRIVATE cs_server)
    add_dependencies(test_online countersteer-server)
    target_compile_definitions(test_online PRIVATE
      COUNTERSTEER_SERVER_BIN="$<TARGET_FILE:countersteer-server>")
  endif()
endif()
