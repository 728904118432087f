/* lisp_app.h - the host's Lisp functions for applications: defining external functions,
 * reading their arguments, answering Lisp and calling Lisp functions.
 *
 * An application defines a function in the current document with acedDefun(name, code) and
 * either registers a handler for the code with acedRegFunc, or handles the host's
 * kInvkSubrMsg message in its entry point and asks acedGetFunCode which function is called.
 * While the function runs, acedGetArgs gives its arguments and one of the acedRet* calls
 * sets what Lisp gets back (nil when none is called). */
#pragma once

#include "lisp_export.h"
#include "rx_resbuf.h"
#include "rx_status.h"

/* Results a handler gives the host: the answer is delivered, or the call failed (Lisp then
 * sees an error). */
#define RSRSLT 1
#define RSERR 3

/* Defines an external function of the current application in the current document under
 * the name (a Lisp symbol name, without blanks, brackets, quotes or ';'). RTNORM, or
 * RTERROR for a null or unusable name (nil and T included) or a negative code. A
 * definition of the same name replaces the earlier one. */
HOST_LISP_API int acedDefun(const TCHAR* name, int code);
/* Removes the current application's function of that name and code from the current
 * document. RTNORM, or RTERROR when no such function is defined. */
HOST_LISP_API int acedUndef(const TCHAR* name, int code);
/* Registers the handler the host calls for the current application's function code in the
 * current document (null removes it). RTNORM, or RTERROR for a negative code. */
HOST_LISP_API int acedRegFunc(int (*handler)(), int code);
/* The code of the external function being called, or RTERROR when none is. */
HOST_LISP_API int acedGetFunCode();
/* The arguments of the external function being called (null for none or outside a call).
 * The host owns the list and releases it when the call ends; releasing it with acutRelRb
 * has no effect. */
HOST_LISP_API resbuf* acedGetArgs();

/* The answers of the function being called; each answers RTNORM, or RTERROR outside a call
 * (or for a value that cannot be converted: brackets that do not match, a name type other
 * than RTENAME or RTPICKS). A later answer replaces an earlier one. */
HOST_LISP_API int acedRetNil();
HOST_LISP_API int acedRetT();
HOST_LISP_API int acedRetVoid();
HOST_LISP_API int acedRetInt(int value);
HOST_LISP_API int acedRetReal(ads_real value);
HOST_LISP_API int acedRetStr(const TCHAR* text);       // null answers an empty string
HOST_LISP_API int acedRetPoint(const ads_point point); // a list of three reals
HOST_LISP_API int acedRetName(const ads_name name, int type);
/* The list's values as one Lisp list; a list that is one bracketed list is answered as that
 * list itself. An empty list answers nil. */
HOST_LISP_API int acedRetList(const resbuf* list);
/* The first value of the list (a whole bracketed list when it opens one). */
HOST_LISP_API int acedRetVal(const resbuf* value);

/* Calls a Lisp function of the current document: the list's first item is its name
 * (RTSTR), the rest its arguments. The answer becomes a new list in *result (the caller
 * releases it; null for no result pointer). RTNORM, or RTERROR when the name is missing or
 * names no function, an argument cannot be read, or the call fails (its error is reported
 * as for any Lisp error). */
HOST_LISP_API int acedInvoke(const resbuf* args, resbuf** result);

/* A new[] copy of a text in output (null for a null input, answering eInvalidInput). */
HOST_LISP_API Acad::ErrorStatus acutNewString(const TCHAR* input, TCHAR*& output);
/* Releases a text made by acutNewString and sets the pointer to null; null is ignored. */
HOST_LISP_API void acutDelBuffer(TCHAR*& buffer);
