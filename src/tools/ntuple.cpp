/* ntuple.cpp - n-tuples (see ov_ntuple.h). */
#include "ov_ntuple.h"

#include "ov_diag.h"
#include "ov_mem.h"
#include "tchar.h"

#define TRACE(name) OV_TRACE_LEAVING(OV_DIAG_NTUPLE, name)

// An index is valid only for an existing tuple with 0 <= i < n. The sign test comes first, so a
// negative i is rejected before it is compared as unsigned.
static bool validIndex(const ov_Ntuple* t, int i) {
    return t && i >= 0 && static_cast<unsigned int>(i) < t->n;
}

// Binary operations need both tuples present and of equal n. A NULL on either side counts as a
// size mismatch.
static bool sameSize(const ov_Ntuple* a, const ov_Ntuple* b) {
    return a && b && a->n == b->n;
}

ov_Ntuple* ov_Ntuple_create(int n) {
    TRACE("ov_Ntuple_create");
    // Zero or negative sizes give NULL, so every tuple made here has at least one element.
    if (n <= 0)
        return NULL;
    ov_Ntuple* t = static_cast<ov_Ntuple*>(ov_Malloc(sizeof(ov_Ntuple)));
    if (!t)
        return NULL;
    // ov_Calloc starts every element at 0.0. If it fails, the header is released before returning
    // NULL.
    t->values = static_cast<double*>(ov_Calloc(static_cast<size_t>(n), sizeof(double)));
    if (!t->values) {
        ov_Free(t);
        return NULL;
    }
    t->n = static_cast<unsigned int>(n);
    return t;
}

void ov_Ntuple_destroy(ov_Ntuple* t) {
    TRACE("ov_Ntuple_destroy");
    if (!t)
        return;
    ov_Free(t->values);
    ov_Free(t);
}

int ov_Ntuple_setElement(ov_Ntuple* t, int i, double value) {
    TRACE("ov_Ntuple_setElement");
    if (!validIndex(t, i))
        return 0;
    t->values[i] = value;
    return 1;
}

// On failure *out is not written.
int ov_Ntuple_getElement(double* out, const ov_Ntuple* t, int i) {
    TRACE("ov_Ntuple_getElement");
    if (!out || !validIndex(t, i))
        return 0;
    *out = t->values[i];
    return 1;
}

// Reads exactly three doubles from xyz into a new 3-tuple.
ov_Ntuple* ov_Ntuple_fromVector(const double* xyz) {
    TRACE("ov_Ntuple_fromVector");
    if (!xyz)
        return NULL;
    ov_Ntuple* t = ov_Ntuple_create(3);
    if (t) {
        for (int i = 0; i < 3; i++)
            t->values[i] = xyz[i];
    }
    return t;
}

int ov_Ntuple_copy(ov_Ntuple* dst, const ov_Ntuple* src) {
    TRACE("ov_Ntuple_copy");
    if (!sameSize(dst, src))
        return 0;
    for (unsigned int i = 0; i < dst->n; i++)
        dst->values[i] = src->values[i];
    return 1;
}

// out may be a or b itself, because each element is read before it is written at the same index.
int ov_Ntuple_add(ov_Ntuple* out, const ov_Ntuple* a, const ov_Ntuple* b) {
    TRACE("ov_Ntuple_add");
    if (!sameSize(out, a) || !sameSize(a, b))
        return 0;
    for (unsigned int i = 0; i < out->n; i++)
        out->values[i] = a->values[i] + b->values[i];
    return 1;
}

int ov_Ntuple_subtract(ov_Ntuple* out, const ov_Ntuple* a, const ov_Ntuple* b) {
    TRACE("ov_Ntuple_subtract");
    if (!sameSize(out, a) || !sameSize(a, b))
        return 0;
    for (unsigned int i = 0; i < out->n; i++)
        out->values[i] = a->values[i] - b->values[i];
    return 1;
}

int ov_Ntuple_scale(ov_Ntuple* t, double factor) {
    TRACE("ov_Ntuple_scale");
    if (!t)
        return 0;
    for (unsigned int i = 0; i < t->n; i++)
        t->values[i] *= factor;
    return 1;
}

// Sums the products of matching elements, e.g. (1,2)·(3,4) = 3 + 8 = 11. On a mismatch *out is
// left untouched.
int ov_Ntuple_dotProduct(double* out, const ov_Ntuple* a, const ov_Ntuple* b) {
    TRACE("ov_Ntuple_dotProduct");
    if (!out || !sameSize(a, b))
        return 0;
    double sum = 0.0;
    for (unsigned int i = 0; i < a->n; i++)
        sum += a->values[i] * b->values[i];
    *out = sum;
    return 1;
}

void ov_Ntuple_print(const ov_Ntuple* t, FILE* stream) {
    TRACE("ov_Ntuple_print");
    if (!t)
        return;
    FILE* to = stream ? stream : stdout; /* the console is the standard output */
    for (unsigned int i = 0; i < t->n; i++)
        _ftprintf(to, i + 1 < t->n ? _T("%-lf, ") : _T("%-lf"), t->values[i]);
    _ftprintf(to, _T("\n"));
}

#undef TRACE
