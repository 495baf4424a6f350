# Refuses Qt Test's check macros in the tests: inside a GoogleTest body they only return from it
# when they fail, and the test passes.
file(GLOB_RECURSE sources ${TEST_DIR}/*.cpp ${TEST_DIR}/*.h)
foreach(source ${sources})
    file(STRINGS ${source} hits REGEX "(^|[^A-Za-z_])Q(COMPARE|VERIFY|VERIFY2|TRY_[A-Z_]+|FAIL|EXPECT_FAIL)[ ]*\\(")
    if(hits)
        message(FATAL_ERROR "${source}: use GoogleTest assertions and WaitUntil, not Qt Test's "
                            "check macros:\n${hits}")
    endif()
endforeach()
file(WRITE ${STAMP} "")
