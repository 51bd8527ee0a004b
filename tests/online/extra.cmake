# The end-to-end tests start the real account server as a child process and reuse the network
# tests' misbehaving peers and the small test garage.
if(TARGET test_online_game)
  target_include_directories(test_online_game PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../platform/net
                                                      ${CMAKE_CURRENT_LIST_DIR}/../profile
                                                      ${CMAKE_CURRENT_LIST_DIR}/../server)
  if(TARGET countersteer-server)
    target_sources(test_online_game
                   PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../platform/net/test_peers.cpp)
    target_link_libraries(test_online_game PRIVATE cs_server)
    add_dependencies(test_online_game countersteer-server)
    target_compile_definitions(test_online_game PRIVATE
      COUNTERSTEER_SERVER_BIN="$<TARGET_FILE:countersteer-server>")
    # The same end-to-end runs with the server on a PostgreSQL the test starts itself.
    add_test(NAME OnlineOnPostgres
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/../server/with_postgres.sh
                     $<TARGET_FILE:test_online_game>
                     --gtest_filter=AccountJourney.*:AccountFailures.*)
    set_tests_properties(OnlineOnPostgres PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
  endif()
endif()
