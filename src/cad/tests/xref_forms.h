/* xref_forms.h - the test application's forms over attached drawings, which have no Lisp
 * forms of their own. "" stands for no text. Each answers nil for arguments it cannot read.
 *
 * (ovt_xref_attach ref-name kind path point angle freeze lock) -> the answer of attaching.
 * (ovt_xref_list kinds block-name path) -> ("name kind path x,y,z angle" ...) of the
 *   attached drawings of the working drawing, or nil.
 * (ovt_xref_detach ref-name no-prompt) -> the answer of detaching.
 * (ovt_xref_update ref-name point angle) -> the answer of re-placing the references.
 * (ovt_xref_resolve check-only) -> T after resolving the working drawing's record.
 * (ovt_xref_setpath path flags) -> the key of the path's entry, or nil.
 * (ovt_xref_purge mask) -> the answer of purging the entries of the mask.
 * (ovt_xref_grouppath name) -> "key path flags" of the group's attached drawing, or
 *   nil. */
#pragma once

int xrefAttach();
int xrefList();
int xrefDetach();
int xrefUpdate();
int xrefResolve();
int xrefSetPath();
int xrefPurge();
int xrefGroupPath();
