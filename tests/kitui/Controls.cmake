# The list, text and text control tests: one program of their own.
add_executable(kit_controls_tests
	${CMAKE_CURRENT_LIST_DIR}/ListViewTest.cpp
	${CMAKE_CURRENT_LIST_DIR}/TextViewTest.cpp
	${CMAKE_CURRENT_LIST_DIR}/TextControlTest.cpp
	${CMAKE_CURRENT_LIST_DIR}/Utf8TextTest.cpp)
target_link_libraries(kit_controls_tests PRIVATE ui_test_support kit_ui Qt6::Widgets GTest::gtest)
gtest_discover_tests(kit_controls_tests DISCOVERY_MODE PRE_TEST
	PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
