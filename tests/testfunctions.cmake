# Read by CTest: one entry per function of a Qt Test program, as the program
# lists them, so its slow functions run side by side. Expects `program` and
# `test_name`; a program that cannot list its functions runs whole, and its
# failure shows.
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND "${program}" -functions
  OUTPUT_VARIABLE listed ERROR_QUIET RESULT_VARIABLE status)
string(REGEX MATCHALL "[A-Za-z_][A-Za-z_0-9]*\\(\\)" functions "${listed}")
if(NOT status EQUAL 0 OR NOT functions)
  set(functions "")
  add_test("${test_name}" "${program}")
  set(entries "${test_name}")
else()
  set(entries "")
  foreach(function IN LISTS functions)
    string(REPLACE "()" "" function "${function}")
    add_test("${test_name}:${function}" "${program}" "${function}")
    list(APPEND entries "${test_name}:${function}")
  endforeach()
endif()
foreach(entry IN LISTS entries)
  set_tests_properties("${entry}" PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8" TIMEOUT 600)
endforeach()
