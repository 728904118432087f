/* cadcolor.cpp - the colour-name table and colour texts (ov_cadlayer.h). */
#include <cstdlib>

#include "db_database.h"
#include "db_entity.h"
#include "ov_cadlayer.h"
#include "ov_diag.h"
#include "ov_str.h"
#include "sysvar.h"

namespace {

// One row of the table that links a colour name to its index number as text.
struct ColourName {
    const TCHAR* name;
    const TCHAR* number;
};

// The same rows, in this order, form the standard colour list of ov_CAD_getStandardColors.
const ColourName kColours[] = {
    {_T("BYBLOCK"), _T("0")}, {_T("RED"), _T("1")},       {_T("YELLOW"), _T("2")},
    {_T("GREEN"), _T("3")},   {_T("CYAN"), _T("4")},      {_T("BLUE"), _T("5")},
    {_T("MAGENTA"), _T("6")}, {_T("WHITE"), _T("7")},     {_T("DKGRAY"), _T("8")},
    {_T("LTGRAY"), _T("9")},  {_T("BYLAYER"), _T("256")},
};

const int kByLayer = 256;
const int kByBlock = 0;

} // namespace

// A name in the table, matched without regard to case, becomes its number; any other text is
// copied unchanged. For example, "red" gives "1", "42" gives "42" and "Orange" gives "Orange". The
// copy is cut to OV_CAD_COLOR_SIZE - 1 characters, so out must hold OV_CAD_COLOR_SIZE.
int ov_CAD_translateColor(TCHAR* out, const TCHAR* colour) {
    if (out == nullptr || colour == nullptr)
        return 0;
    const TCHAR* text = colour;
    for (const ColourName& row : kColours)
        if (_tcsicmp(row.name, colour) == 0)
            text = row.number;
    ov_Str_ncpy(out, text, OV_CAD_COLOR_SIZE - 1);
    return 1;
}

// The default keyword is replaced by the current CECOLOR value after translation. BYLAYER gives
// 256 and BYBLOCK gives 0. Any other text is read as a leading decimal number, so "12abc" gives 12
// and a text without digits gives 0.
int ov_AcCAD_xlatedColorToACADColorIndex(const TCHAR* colour) {
    if (colour == nullptr) {
        OV_DIAG(1, OV_DIAG_CADLISP, _T("OV_Assertion failed: no colour text."));
        return 0;
    }
    TCHAR current[OV_CAD_COLOR_SIZE] = {0};
    if (_tcsicmp(colour, _T("USE_CADENGINE_DEFAULT")) == 0) {
        TCHAR read[OV_CAD_COLOR_SIZE] = {0};
        ovcad::textVariableOut(_T("CECOLOR"), read, OV_CAD_COLOR_SIZE);
        ov_CAD_translateColor(current, read);
        colour = current;
    }
    if (_tcsicmp(colour, _T("BYLAYER")) == 0)
        return kByLayer;
    if (_tcsicmp(colour, _T("BYBLOCK")) == 0)
        return kByBlock;
    return static_cast<unsigned short>(_tcstol(colour, nullptr, 10));
}

// A non-zero numbers gives the number texts, and zero gives the names. A failed insert destroys
// the list and skips the remaining rows.
ov_StrList* ov_CAD_getStandardColors(int numbers) {
    ov_StrList* list = ov_StrList_create(nullptr);
    for (const ColourName& row : kColours)
        if (list != nullptr && ov_StrList_insEnd(list, numbers ? row.number : row.name) != 1) {
            ov_StrList_destroy(list);
            list = nullptr;
        }
    if (list == nullptr)
        OV_DIAG(1, OV_DIAG_CADLISP, _T("OV_Assertion failed: no colour list."));
    return list;
}

int ov_CAD_ColorGet(TCHAR* out) {
    return ovcad::textVariableOut(_T("CECOLOR"), out, OV_CAD_COLOR_SIZE);
}

// The colour is translated first, so both names and numbers are accepted. The number text is then
// parsed with _tcstol, so text that is neither a name nor a number parses as 0.
int ov_CAD_ColorSet(const TCHAR* colour) {
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    TCHAR number[OV_CAD_COLOR_SIZE];
    if (colour == nullptr || database == nullptr || !ov_CAD_translateColor(number, colour))
        return 0;
    AcCmEntityColor entityColour;
    if (entityColour.setColorIndex(static_cast<Adesk::Int16>(_tcstol(number, nullptr, 10))) !=
        Acad::eOk)
        return 0;
    return database->setCecolor(entityColour) == Acad::eOk ? 1 : 0;
}
