# Run by CPack's External generator (see CMakeLists.txt here) once it has
# installed the program's files, stripped, into its staging folder: makes
# the setup program from them and hands it back to CPack.
set(Setup "${CPACK_TOPLEVEL_DIRECTORY}/${CPACK_TORVANE_SETUP_NAME}")
execute_process(COMMAND ${CPACK_TORVANE_MAKENSIS} "-DFILES=${CPACK_TEMPORARY_DIRECTORY}" "-DOUTFILE=${Setup}"
                        "${CPACK_TORVANE_SCRIPT}"
                RESULT_VARIABLE Failed)
if(Failed)
  message(FATAL_ERROR "makensis could not make ${Setup}")
endif()
set(CPACK_EXTERNAL_BUILT_PACKAGES "${Setup}")
