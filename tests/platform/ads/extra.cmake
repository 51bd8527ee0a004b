# The house-ad tests run a real engine loop, which needs a preference store.
if(TARGET test_ads)
  target_link_libraries(test_ads PRIVATE cs_store)
endif()
