# The program reads its pictures from the folder "assets" and the file logo.png beside its
# executable: both are copied there by the build and installed there by `cmake --install`.
include(GNUInstallDirs)

file(GLOB QF_ASSET_PICTURES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*.png)
set(QF_ASSET_OUTPUTS "")
foreach(picture ${QF_ASSET_PICTURES})
	get_filename_component(leaf ${picture} NAME)
	set(output ${CMAKE_CURRENT_BINARY_DIR}/assets/${leaf})
	add_custom_command(OUTPUT ${output}
		COMMAND ${CMAKE_COMMAND} -E copy_if_different ${picture} ${output}
		DEPENDS ${picture}
		VERBATIM)
	list(APPEND QF_ASSET_OUTPUTS ${output})
endforeach()

set(QF_LOGO ${PROJECT_SOURCE_DIR}/logo.png)
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/logo.png
	COMMAND ${CMAKE_COMMAND} -E copy_if_different ${QF_LOGO} ${CMAKE_CURRENT_BINARY_DIR}/logo.png
	DEPENDS ${QF_LOGO}
	VERBATIM)
list(APPEND QF_ASSET_OUTPUTS ${CMAKE_CURRENT_BINARY_DIR}/logo.png)

add_custom_target(quillfen_assets ALL DEPENDS ${QF_ASSET_OUTPUTS})
add_dependencies(Quillfen quillfen_assets)

install(TARGETS Quillfen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${QF_ASSET_PICTURES} DESTINATION ${CMAKE_INSTALL_BINDIR}/assets)
install(FILES ${QF_LOGO} DESTINATION ${CMAKE_INSTALL_BINDIR})
# The desktop entry names the icon "quillfen"; the logo stands in for it.
install(FILES ${PROJECT_SOURCE_DIR}/assets/quillfen.desktop
	DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QF_LOGO} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps
	RENAME quillfen.png)
