# The run verifier starts the game program itself.
if(TARGET test_server AND TARGET countersteer)
  add_dependencies(test_server countersteer)
  target_compile_definitions(test_server PRIVATE COUNTERSTEER_GAME_BIN="$<TARGET_FILE:countersteer>")
endif()
if(TARGET test_server AND TARGET cs_scenes)
  target_link_libraries(test_server PRIVATE cs_scenes)
endif()
if(TARGET test_online_game AND TARGET countersteer)
  add_dependencies(test_online_game countersteer)
  target_compile_definitions(test_online_game
                             PRIVATE COUNTERSTEER_GAME_BIN="$<TARGET_FILE:countersteer>")
endif()
