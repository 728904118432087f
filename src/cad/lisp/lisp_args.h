/* lisp_args.h - the argument tests and answers of the library's Lisp-callable forms that
 * test the buffers of the argument chain themselves.
 *
 * A LispArgs walks the arguments of the current Lisp call. Each take... call tests the
 * buffer under it and moves on only when it fits; a form reads all its arguments and answers
 * nil when one of them did not fit. */
#pragma once

#include "lisp_app.h"

namespace ovcad {

class LispArgs {
public:
    LispArgs() : cursor_(acedGetArgs()) {}

    /* A three-dimensional point (RT3DPOINT) into xyz. */
    bool takePoint(double* xyz);
    /* A real (RTREAL) only. */
    bool takeReal(double& value);
    /* A real, integer or long integer (RTREAL, RTSHORT, RTLONG). */
    bool takeNumber(double& value);
    /* True when the next argument is T (it is then taken); anything else stays. */
    bool takeT();

private:
    const resbuf* cursor_;
};

/* What a handler gives the host on every path: the answer was delivered. */
const int kAnswered = RSRSLT;

/* Answers the point, or nil when done is not 1. */
int answerPoint(int done, const double* xyz);
/* Answers the real, or nil when done is not 1. */
int answerReal(int done, double value);
/* Answers T when done is 1, else nil. */
int answerTest(int done);
/* Answers nil. */
int answerNil();

} // namespace ovcad
