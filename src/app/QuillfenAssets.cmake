# The program reads its pictures from the folder "assets" and the file logo.png in its data
# folder. In the build that is the executable's own folder: the build copies both there.
# Installed, the executable goes into bin/ and its data into share/quillfen/, with the
# desktop entry and the icon theme's icons under share/ as a desktop expects them.
include(GNUInstallDirs)

set_target_properties(Quillfen PROPERTIES OUTPUT_NAME quillfen)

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

set(QF_DATA_DIR ${CMAKE_INSTALL_DATADIR}/quillfen)
install(TARGETS Quillfen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${QF_ASSET_PICTURES} DESTINATION ${QF_DATA_DIR}/assets)
install(FILES ${QF_LOGO} DESTINATION ${QF_DATA_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/assets/quillfen.desktop
	DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/assets/org.quillfen.Quillfen.metainfo.xml
	DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/icons/hicolor
	DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillfen
	RENAME copyright)

# `cpack -G DEB` in the build folder makes quillfen_<version>_<arch>.deb. Its library
# dependencies are read from the executable; the window system's plugins and a font are
# what Qt loads at run time without linking them.
set(CPACK_PACKAGE_NAME quillfen)
set(CPACK_PACKAGE_VENDOR "The Quillfen developers")
set(CPACK_PACKAGE_CONTACT "The Quillfen developers <quillfen@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Hotline client")
set(CPACK_PACKAGE_DESCRIPTION "Quillfen connects to Hotline servers: public chat, \
private messages, the users online, the server's agreement and banner, and browsing, \
downloading and uploading files. It also lists the servers a Hotline tracker knows.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core | fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-user-dirs")
include(CPack)
