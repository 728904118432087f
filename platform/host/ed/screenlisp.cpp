/* screenlisp.cpp - the Lisp functions of the screen, added to every Lisp namespace: redraw
 * (acedRedraw), textscr and graphscr (SCREENMODE), and grdraw and grvecs, whose temporary
 * vectors a console has no screen to show: their arguments are checked as the host checks
 * them and they answer nil, as the host's do. */
#include "db_proc.h"
#include "ed_api.h"
#include "ed_lisp.h"

using namespace hostlisp;
using hosted::checkCount;
using hosted::integerArgument;
using hosted::nameArgument;

namespace {

/* The rows and columns of grvecs's transform. */
constexpr size_t kTransformSize = 4;

void pointArgument(const ValuePtr& value) {
    ads_point p;
    if (!hosted::point(value, p))
        badArgumentType("2D/3D point", value);
}

// (redraw [entity [mode]]): the whole drawing redrawn, or the entity shown (mode 1, the
// default), hidden (2), highlighted (3) or unhighlighted (4). nil.
ValuePtr redraw(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 0, 2);
    if (args.empty()) {
        acedRedraw(nullptr, 0);
        return nullptr;
    }
    ads_name entity;
    nameArgument(args[0], Kind::Ename, entity);
    acedRedraw(entity, args.size() > 1 ? integerArgument(args[1]) : kRedrawShow);
    return nullptr;
}

// (textscr), (graphscr): the text or the graphics screen shown (SCREENMODE). nil.
ValuePtr textscr(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 0, 0);
    acedTextScr();
    return nullptr;
}

ValuePtr graphscr(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 0, 0);
    acedGraphScr();
    return nullptr;
}

// (grdraw from to color [highlight]): a temporary vector between two points. nil.
ValuePtr grdraw(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 3, 4);
    pointArgument(args[0]);
    pointArgument(args[1]);
    integerArgument(args[2]);
    if (args.size() > 3)
        integerArgument(args[3]);
    return nullptr;
}

// (grvecs vectors [transform]): temporary vectors: colours (integers) and pairs of points,
// with a 4 x 4 transform given as a list of rows. nil.
ValuePtr grvecs(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 1, 2);
    if (!isCons(args[0]))
        badArgumentType("listp", args[0]);
    size_t points = 0;
    for (const ValuePtr& item : listItems(args[0])) {
        if (item && item->kind == Kind::Int)
            continue;
        pointArgument(item);
        ++points;
    }
    if (points % 2 != 0)
        fail(_T("bad argument value: the vectors' points do not pair up"));
    if (args.size() < 2)
        return nullptr;
    const std::vector<ValuePtr> rows = listItems(args[1]);
    if (!isCons(args[1]) || rows.size() != kTransformSize)
        badArgumentType("listp", args[1]);
    for (const ValuePtr& row : rows) {
        const std::vector<ValuePtr> entries = listItems(row);
        if (!isCons(row) || entries.size() != kTransformSize)
            badArgumentType("listp", row);
        for (const ValuePtr& entry : entries)
            if (!isNumber(entry))
                badArgumentType("numberp", entry);
    }
    return nullptr;
}

const LispExtension screenFunctionsAdded([](Interpreter& in) {
    in.defineNative(_T("REDRAW"), redraw);
    in.defineNative(_T("TEXTSCR"), textscr);
    in.defineNative(_T("GRAPHSCR"), graphscr);
    in.defineNative(_T("GRDRAW"), grdraw);
    in.defineNative(_T("GRVECS"), grvecs);
});

} // namespace
