/* props_forms.h - the test application's forms over entity properties, layers, colours,
 * marker blocks, selection sets and prompts. Each answers nil for arguments it cannot read.
 *
 * (ovt_layer_setcolor name colour) -> T when the layer took the colour.
 * (ovt_master_block name) -> T when the master-entity block exists.
 * (ovt_mark name [point]) -> T after the position-marker block (and a reference) was made.
 * (ovt_unmark name) -> T after every reference of the block was erased.
 * (ovt_print text) -> T after printing the text.
 * (ovt_select) -> the number of members of an interactive selection, or nil.
 * (ovt_hlr entity flag) -> the answer of setting the hidden-line mark (an integer).
 * (ovt_snap point modes) -> the point the snap modes give there, or nil. */
#pragma once

int layerSetColour();
int masterBlock();
int markPosition();
int unmarkPosition();
int printText();
int selectInteractive();
int setHiddenMark();
int snapPoint();
