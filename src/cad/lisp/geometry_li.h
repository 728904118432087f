/* geometry_li.h - the shapes the Lisp forms of points and vectors share: read the point
 * (three-dimensional) or number arguments, call the tools operation, answer its result. */
#pragma once

namespace ovcad {

typedef int (*OneTripleOp)(double* out, const double* a);
typedef int (*TwoTripleOp)(double* out, const double* a, const double* b);
typedef int (*ThreeTripleOp)(double* out, const double* a, const double* b, const double* c);
typedef int (*TripleTest)(const double* a, const double* b);
typedef int (*TripleSetter)(double* out, double x, double y, double z);
typedef int (*CoordinateSetter)(double* out, double value);

/* Which number arguments a setter takes. */
enum NumberArgs { kRealsOnly, kAnyNumbers };

/* (form p) answering the point / the real that op writes. */
int answerPointOfOne(OneTripleOp op);
int answerRealOfOne(OneTripleOp op);
/* (form p q) answering the point / the real that op writes. */
int answerPointOfTwo(TwoTripleOp op);
int answerRealOfTwo(TwoTripleOp op);
/* (form p q r) answering the point op writes. */
int answerPointOfThree(ThreeTripleOp op);
/* (form p q) answering T when test answers 1. */
int answerTestOfTwo(TripleTest test);
/* (form x y z) answering the triple set. */
int answerSet(TripleSetter set, NumberArgs numbers);
/* (form value) answering (0 0 0) with one coordinate set. */
int answerSetOne(TripleSetter clear, CoordinateSetter set, NumberArgs numbers);

} // namespace ovcad
