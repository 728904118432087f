/* ov_diag_li.h - the Lisp forms of the diagnostics log, messages and angle conversion, and
 * the converters of message lists from and to Lisp.
 *
 * Each form is defined under the export's name less "_li". ov_Diag_setOutput,
 * ov_Diag_setCondition and ov_Diag_putOutput print "ERROR:  Insufficient arguments" or
 * "ERROR:  Incorrect arguments" and their usage line for an argument that does not fit; the
 * other forms print nothing and answer nil or their default. */
#pragma once

#include "ov_msg.h"
#include "ov_tlc_export.h"
#include "rx_resbuf.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A new message list from Lisp entries (key default-text message-id [format [width]]), given
 * as one list or one after another; texts that are missing are empty, format and width 0.
 * Each node: id the key, text the default text, key the message id. Null when memory runs
 * out; the caller destroys it with ov_MsgList_destroy. */
OV_TLC_API ov_MsgList* ov_MsgList_fromLisp(const resbuf* chain);
/* Answers Lisp with ((key . text) ...) of the nodes ("" for a node without text); nil for
 * an empty or null list. */
OV_TLC_API int ov_MsgList_returnList(ov_MsgList* list);

/* (ov_Cnv_dtor degrees), (ov_Cnv_rtod radians) -> the converted angle as a real; nil
 * without argument. */
OV_TLC_API int ov_Cnv_dtor_li(void);
OV_TLC_API int ov_Cnv_rtod_li(void);
/* (ov_Diag_setOutput mode [file]) -> T when the mode was set, else nil. */
OV_TLC_API int ov_Diag_setOutput_li(void);
/* (ov_Diag_getOutput) -> the output mode. */
OV_TLC_API int ov_Diag_getOutput_li(void);
/* (ov_Diag_getOutputFile) -> the log file name in modes 2 and 3, else nil. */
OV_TLC_API int ov_Diag_getOutputFile_li(void);
/* (ov_Diag_setLevel [level]) -> the level before the call (a level outside 0 to 3 or none
 * changes nothing). */
OV_TLC_API int ov_Diag_setLevel_li(void);
/* (ov_Diag_setCondition [mask]) -> the mask before the call as a real; the mask a real
 * (truncated), short, long or numeric string; without argument the current mask. */
OV_TLC_API int ov_Diag_setCondition_li(void);
/* (ov_Diag_disable) -> no value; level 0 and mask 0. */
OV_TLC_API int ov_Diag_disable_li(void);
/* (ov_Diag_putOutput message [source]) -> no value; the message is written to the log. */
OV_TLC_API int ov_Diag_putOutput_li(void);
/* (ov_Msg default [key [format [width]]]) -> the translated text, padded to the width (any
 * width up to 16 Mi characters); the default text without key; "" without arguments; nil for
 * a default text longer than the 256 characters a message holds, or a wider width. */
OV_TLC_API int ov_Msg_li(void);
/* (ov_Msg_mlt (key default-text message-id [format [width]]) ...) -> ((key . text) ...), or
 * nil when no entry could be read. */
OV_TLC_API int ov_Msg_mlt_li(void);

#ifdef __cplusplus
}
#endif
