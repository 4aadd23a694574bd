# Run by `cmake --install`: writes the desktop entry into the prefix's applications folder with
# Exec naming the installed binary, so a launcher starts this copy whatever the PATH holds.
# Expects TARVIK_DESKTOP_ENTRY (the source entry), TARVIK_BINARY_DIR and TARVIK_DATA_DIR (relative
# to the prefix) and TARVIK_STAGING_DIR, a folder of the build tree for the rewritten entry.
set(executable "${CMAKE_INSTALL_PREFIX}/${TARVIK_BINARY_DIR}/tarvik")

# Quoted only when it holds a reserved character: inside quotes \, ", ` and $ take a backslash,
# and the key file doubles every backslash again; a literal % is written %%.
set(quoted "${executable}")
string(REPLACE [[\]] [[\\]] quoted "${quoted}")
string(REPLACE [["]] [[\"]] quoted "${quoted}")
string(REPLACE [[`]] [[\`]] quoted "${quoted}")
string(REPLACE [[$]] [[\$]] quoted "${quoted}")
string(REPLACE [[\]] [[\\]] quoted "${quoted}")
string(REPLACE "%" "%%" quoted "${quoted}")
if(executable MATCHES "[ \t\n\"'\\\\><~|&;$*?#()`]")
  set(quoted "\"${quoted}\"")
endif()

file(READ "${TARVIK_DESKTOP_ENTRY}" entry)
set(shipped_exec "\nExec=tarvik %u\n")
string(FIND "${entry}" "${shipped_exec}" position)
if(position EQUAL -1)
  message(FATAL_ERROR "${TARVIK_DESKTOP_ENTRY} has no line \"Exec=tarvik %u\" to point at the installed binary")
endif()
string(REPLACE "${shipped_exec}" "\nExec=${quoted} %u\n" entry "${entry}")

get_filename_component(entry_name "${TARVIK_DESKTOP_ENTRY}" NAME)
set(written "${TARVIK_STAGING_DIR}/${entry_name}")
file(WRITE "${written}" "${entry}")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${TARVIK_DATA_DIR}/applications" TYPE FILE FILES "${written}")
