# Run by `cmake --install`: writes the launcher's .desktop file with the installed executable's
# full path, so that it starts the game whatever the PATH. Set before it runs: PR_DESKTOP_TEMPLATE,
# PR_DESKTOP_OUTPUT (a file in the build folder), PR_INSTALL_BINDIR, PR_INSTALL_DATADIR.

set(exe "${CMAKE_INSTALL_PREFIX}/${PR_INSTALL_BINDIR}/pedal-rush")
# Exec quoting of the desktop entry format: a path with a reserved character goes in double
# quotes with " ` $ \ escaped; '%' is doubled; then the value's own escape doubles every '\'.
set(PR_EXEC "${exe}")
if(exe MATCHES "[] \t\"'\\\\><~|&;$*?#()`[]")
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" quoted "${exe}")
    set(PR_EXEC "\"${quoted}\"")
endif()
string(REPLACE "%" "%%" PR_EXEC "${PR_EXEC}")
string(REPLACE "\\" "\\\\" PR_EXEC "${PR_EXEC}")
string(REPLACE "\\" "\\\\" PR_TRY_EXEC "${exe}")
configure_file(${PR_DESKTOP_TEMPLATE} ${PR_DESKTOP_OUTPUT} @ONLY)
file(INSTALL ${PR_DESKTOP_OUTPUT} DESTINATION "${CMAKE_INSTALL_PREFIX}/${PR_INSTALL_DATADIR}/applications")
