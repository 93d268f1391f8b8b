# Packs the staging folders into the two shipped archives of the program folder. Each tool
# folder registers its staging folder and the files (or stamp) that say it changed:
#   set_property(GLOBAL APPEND PROPERTY QUILLORA_<GAME|LEVELS>_STAGE_DIRS <dir>)
#   set_property(GLOBAL APPEND PROPERTY QUILLORA_<GAME|LEVELS>_STAGE_DEPENDS <files>)
# Pictures staged as "name.PNG" ship as packed pairs, joined again at the first start.
# A working copy made from an older archive is removed, or the game would keep running
# the old data: it never converts a copy that exists.
function(quillora_archive kind member)
  get_property(dirs GLOBAL PROPERTY QUILLORA_${kind}_STAGE_DIRS)
  get_property(deps GLOBAL PROPERTY QUILLORA_${kind}_STAGE_DEPENDS)
  if(NOT dirs)
    return()
  endif()
  set(out ${QUILLORA_PROGRAM_DIR}/${member})
  get_filename_component(name ${member} NAME)
  add_custom_command(
    OUTPUT ${out}
    COMMAND $<TARGET_FILE:quillora_pack> --pairs ${out} ${dirs}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${QUILLORA_PROGRAM_DIR}/temp/${name}
    DEPENDS quillora_pack ${deps}
    COMMENT "Packing ${member}"
    VERBATIM)
  string(TOLOWER ${kind} lower)
  add_custom_target(archive_${lower} ALL DEPENDS ${out})
endfunction()

quillora_archive(LEVELS levels/TriSqrFF.zxc)
quillora_archive(GAME game/GameFF.zxc)

# The language tests read the shipped game archive as the game does.
if(TARGET tests_interface AND TARGET archive_game)
  target_compile_definitions(tests_interface PRIVATE
                             QUILLORA_GAME_ARCHIVE="${QUILLORA_PROGRAM_DIR}/game/GameFF.zxc")
  add_dependencies(tests_interface archive_game)
endif()
