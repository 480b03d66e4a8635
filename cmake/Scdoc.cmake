# Makes one manual page: scdoc < IN > OUT, written to a temporary name and renamed, so a failed
# run leaves no page behind.
execute_process(COMMAND ${SCDOC} INPUT_FILE ${IN} OUTPUT_FILE ${OUT}.tmp RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE ${OUT}.tmp)
  message(FATAL_ERROR "scdoc could not make ${OUT} from ${IN}")
endif()
file(RENAME ${OUT}.tmp ${OUT})
