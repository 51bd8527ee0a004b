# Each rules library linked whole (every object file, not only those a test happens to pull in)
# with nothing but the libraries it declares: a reference into a folder it may not use, such as
# profile/ calling into tuning/ or camera/, fails this link and so the build.
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/rules_stand_alone_main.cpp
     CONTENT "int main() { return 0; }\n")
foreach(lib cs_profile cs_tuning cs_camera cs_runs cs_online cs_options_rules cs_race)
  add_executable(${lib}_stands_alone ${CMAKE_CURRENT_BINARY_DIR}/rules_stand_alone_main.cpp)
  target_link_libraries(${lib}_stands_alone PRIVATE cs_options
                                                    "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
endforeach()
