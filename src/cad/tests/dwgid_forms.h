/* dwgid_forms.h - the test application's forms that carry drawing identifiers through Lisp.
 *
 * (ovt_dwgid_current) -> the drawing identifier of the drawing being edited, made by the
 * CAD service, as Lisp carries it; nil when the service answers none.
 * (ovt_dwgid_name dwgid) -> the drawing's full name; nil for a name that is not a live
 * drawing identifier.
 * (ovt_dwgid_destroy dwgid) -> T after the service destroyed the identifier; nil for a name
 * that is not a live drawing identifier. */
#pragma once

int currentDrawingId();
int drawingIdName();
int destroyDrawingId();
