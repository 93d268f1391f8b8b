# Packs two small folders, then checks the archive's size and that a name found in two
# folders (in other letter case) is refused.
file(REMOVE_RECURSE ${WORK})
file(WRITE ${WORK}/a/zeta.txt "hello")
file(WRITE ${WORK}/b/Alpha "abc")
file(WRITE ${WORK}/c/ZETA.TXT "x")
file(MAKE_DIRECTORY ${WORK}/a/sub)

execute_process(COMMAND ${PACK} ${WORK}/out.zxc ${WORK}/a ${WORK}/b RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "packing failed: ${rc}")
endif()
file(SIZE ${WORK}/out.zxc size)
if(NOT size EQUAL 112)  # 8 + 2 * 48 + 5 + 3; the sub-folder is skipped
  message(FATAL_ERROR "archive of ${size} bytes")
endif()
file(READ ${WORK}/out.zxc head LIMIT 9 HEX)
if(NOT head STREQUAL "393000000200fdff05")  # two members, "Alpha" first
  message(FATAL_ERROR "header ${head}")
endif()

execute_process(COMMAND ${PACK} ${WORK}/dup.zxc ${WORK}/a ${WORK}/c RESULT_VARIABLE rc
                ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "name twice" OR EXISTS ${WORK}/dup.zxc)
  message(FATAL_ERROR "a name twice was packed: ${rc} ${err}")
endif()

# --pairs: "Pic.PNG" becomes a packed pair that joins back to the picture; other names,
# "pic2.png" among them, are copied.
file(MAKE_DIRECTORY ${WORK}/p)
execute_process(COMMAND ${FIXTURE} picture ${WORK}/p/Pic.PNG RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "no picture: ${rc}")
endif()
file(COPY_FILE ${WORK}/p/Pic.PNG ${WORK}/p/pic2.png)
execute_process(COMMAND ${PACK} --pairs ${WORK}/pairs.zxc ${WORK}/p ${WORK}/b RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "packing pairs failed: ${rc}")
endif()
execute_process(COMMAND ${FIXTURE} check ${WORK}/pairs.zxc RESULT_VARIABLE rc
                OUTPUT_VARIABLE listing ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT listing STREQUAL "Alpha 0\nPic._JPG 2\nPic._PNG 2\npic2.png 0\n")
  message(FATAL_ERROR "pairs archive: ${rc} ${err}\n${listing}")
endif()

# A picture that cannot be split fails the packing and writes nothing.
file(WRITE ${WORK}/q/Bad.PNG "not a picture")
execute_process(COMMAND ${PACK} --pairs ${WORK}/bad.zxc ${WORK}/q RESULT_VARIABLE rc
                ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "Bad.PNG" OR EXISTS ${WORK}/bad.zxc)
  message(FATAL_ERROR "a broken picture was packed: ${rc} ${err}")
endif()
