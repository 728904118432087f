/* colordlg.cpp - the host's Lisp function acad_colordlg: the colour dialog (ap_dialogs.h)
 * called from Lisp, added to every Lisp namespace. */
#include "ap_dialogs.h"
#include "db_database.h"
#include "db_symtab.h"
#include "lisp_interp.h"

using namespace hostlisp;

namespace {

const int kColorByBlock = 0;
const int kColorByLayer = 256;
/* The colour shown for ByLayer when the current layer cannot be read. */
const int kWhite = 7;

// The colour index of the working drawing's current layer.
int currentLayerColor() {
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    AcDbLayerTableRecord* layer = nullptr;
    if (!database || acdbOpenObject(layer, database->clayer(), AcDb::kForRead) != Acad::eOk)
        return kWhite;
    const int color = layer->colorIndex();
    layer->close();
    return color;
}

// (acad_colordlg colour [flag]): the colour dialog starting from the colour index (0 ByBlock,
// 256 ByLayer); a flag of nil offers neither ByLayer nor ByBlock. The index chosen, or nil
// when the dialog was cancelled.
ValuePtr acadColordlg(Interpreter&, const std::vector<ValuePtr>& args) {
    if (args.empty())
        fail(_T("too few arguments"));
    if (args.size() > 2)
        fail(_T("too many arguments"));
    if (!args[0] || args[0]->kind != Kind::Int)
        badArgumentType("fixnump", args[0]);
    if (args[0]->integer < kColorByBlock || args[0]->integer > kColorByLayer)
        fail(_T("bad argument value: ") + toText(args[0], true));
    int color = static_cast<int>(args[0]->integer);
    const bool allowMetaColor = args.size() < 2 || args[1] != nullptr;
    if (!acedSetColorDialog(color, allowMetaColor, currentLayerColor()))
        return nullptr;
    return makeInt(color);
}

const LispExtension added([](Interpreter& in) {
    in.defineNative(_T("ACAD_COLORDLG"), acadColordlg);
});

} // namespace
