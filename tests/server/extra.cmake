# The server tests share the load benchmark's slow client, and run the store's tests on a
# PostgreSQL of their own when one can start (tests/server/with_postgres.sh).
if(TARGET test_server)
  target_include_directories(test_server PRIVATE ${PROJECT_SOURCE_DIR}/bench)
endif()
if(TARGET test_server)
  add_test(NAME ServerOnPostgres
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/with_postgres.sh $<TARGET_FILE:test_server>
                   --gtest_filter=Store/Limited.*Postgres:PostgresStore.*)
  set_tests_properties(ServerOnPostgres PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
