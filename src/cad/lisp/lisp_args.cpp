/* lisp_args.cpp - argument tests and answers of the Lisp-callable forms (see lisp_args.h). */
#include "lisp_args.h"

#include "ov_rb.h"

namespace ovcad {

bool LispArgs::takePoint(double* xyz) {
    if (!cursor_ || cursor_->restype != RT3DPOINT)
        return false;
    for (int i = 0; i < 3; ++i)
        xyz[i] = cursor_->resval.rpoint[i];
    cursor_ = cursor_->rbnext;
    return true;
}

bool LispArgs::takeReal(double& value) {
    if (!cursor_ || cursor_->restype != RTREAL)
        return false;
    value = cursor_->resval.rreal;
    cursor_ = cursor_->rbnext;
    return true;
}

bool LispArgs::takeNumber(double& value) {
    if (!cursor_ ||
        (cursor_->restype != RTREAL && cursor_->restype != RTSHORT && cursor_->restype != RTLONG))
        return false;
    value = ov_Rb_getDouble(cursor_);
    cursor_ = cursor_->rbnext;
    return true;
}

bool LispArgs::takeT() {
    if (!cursor_ || cursor_->restype != RTT)
        return false;
    cursor_ = cursor_->rbnext;
    return true;
}

int answerPoint(int done, const double* xyz) {
    if (done == 1)
        acedRetPoint(xyz);
    else
        acedRetNil();
    return kAnswered;
}

int answerReal(int done, double value) {
    if (done == 1)
        acedRetReal(value);
    else
        acedRetNil();
    return kAnswered;
}

int answerTest(int done) {
    if (done == 1)
        acedRetT();
    else
        acedRetNil();
    return kAnswered;
}

int answerNil() {
    acedRetNil();
    return kAnswered;
}

} // namespace ovcad
