/* geometry_li.cpp - the shared shapes of the Lisp forms of points and vectors (see
 * geometry_li.h). */
#include "geometry_li.h"

#include "lisp_args.h"

namespace ovcad {

int answerPointOfOne(OneTripleOp op) {
    LispArgs args;
    double a[3], out[3];
    // If any point does not read, the form answers nil without calling op. answerPoint gets op's
    // result together with out.
    if (!args.matchPoint(a))
        return answerNil();
    return answerPoint(op(out, a), out);
}

int answerRealOfOne(OneTripleOp op) {
    LispArgs args;
    // out starts at 0.0, so answerReal always gets a set value, even if op writes none.
    double a[3], out = 0.0;
    if (!args.matchPoint(a))
        return answerNil();
    int done = op(&out, a);
    return answerReal(done, out);
}

int answerPointOfTwo(TwoTripleOp op) {
    LispArgs args;
    double a[3], b[3], out[3];
    if (!args.matchPoint(a) || !args.matchPoint(b))
        return answerNil();
    return answerPoint(op(out, a, b), out);
}

int answerRealOfTwo(TwoTripleOp op) {
    LispArgs args;
    double a[3], b[3], out = 0.0;
    if (!args.matchPoint(a) || !args.matchPoint(b))
        return answerNil();
    int done = op(&out, a, b);
    return answerReal(done, out);
}

int answerPointOfThree(ThreeTripleOp op) {
    LispArgs args;
    double a[3], b[3], c[3], out[3];
    if (!args.matchPoint(a) || !args.matchPoint(b) || !args.matchPoint(c))
        return answerNil();
    return answerPoint(op(out, a, b, c), out);
}

int answerTestOfTwo(TripleTest test) {
    LispArgs args;
    double a[3], b[3];
    if (!args.matchPoint(a) || !args.matchPoint(b))
        return answerNil();
    return answerTest(test(a, b));
}

/* One number argument of the kind the setter takes. */
static bool takeNumber(LispArgs& args, NumberArgs numbers, double& value) {
    // kRealsOnly reads with matchReal, and the other kind reads with matchNumber.
    return numbers == kRealsOnly ? args.matchReal(value) : args.matchNumber(value);
}

int answerSet(TripleSetter set, NumberArgs numbers) {
    LispArgs args;
    double x, y, z, out[3];
    // x, y and z are read in that order. If any one fails, the form answers nil and set is not
    // called.
    if (!takeNumber(args, numbers, x) || !takeNumber(args, numbers, y) ||
        !takeNumber(args, numbers, z))
        return answerNil();
    return answerPoint(set(out, x, y, z), out);
}

int answerSetOne(TripleSetter clear, CoordinateSetter set, NumberArgs numbers) {
    LispArgs args;
    double value, out[3];
    // clear first sets out to (0 0 0) and must answer 1; then set writes its one coordinate. For
    // example, 5 with a setter of the first coordinate gives (5 0 0).
    if (!takeNumber(args, numbers, value) || clear(out, 0.0, 0.0, 0.0) != 1)
        return answerNil();
    return answerPoint(set(out, value), out);
}

} // namespace ovcad
