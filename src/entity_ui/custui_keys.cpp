/* custui_keys.cpp - the keys that tie data of the drawing to a viewport: the viewport key of
 * the per-viewport draw modes, and the pipe-break key ("cust key") of the broken-pipe
 * dictionary. The entity module reads its entries under exactly these keys, and drawings
 * keep them, so every key this module writes is built here.
 *
 * Viewport part: model space "M", the viewport's lower-left corner x "_" y in the host's
 * decimal text with two places, "." as "_" ("M0_00_0_00"); paper space "P" and the viewport
 * entity's handle. Pipe-break key: entity handle "$" viewport part "$" drawing part (the
 * drawing's file name without its folder, backwards, "\", ":", "." and blank as "_"), cut to
 * 30 characters. */
#include "custui_module.h"
#include "ed_api.h"
#include "ed_units.h"
#include "ov_cadsettings.h"

namespace {

/* Room for a handle in the host's hexadecimal text and for a formatted coordinate. */
/* The characters the drawing part writes as "_". */
const TCHAR* const kMapped = _T("\\:. ");
/* The separators of a Windows file name: the host keeps a name as it was given, and '/'
 * separates folders there as '\' does. */
const TCHAR* const kKeyPathSeparators = _T("\\/");
/* Room for the current drawing's full name. */
/* The host's decimal units, and the places the corner is written with. */
const int kCornerPlaces = 2;

CustUiText replaced(CustUiText text, const TCHAR* characters) {
    for (TCHAR& c : text) {
        if (_tcschr(characters, c) != nullptr)
            c = _T('_');
    }
    return text;
}

/* A corner coordinate as the host writes it, "." as "_". */
CustUiText cornerText(double value) {
    TCHAR text[kNumberSize] = _T("");
    acdbRToS(value, kDecimalUnits, kCornerPlaces, text, kNumberSize);
    return replaced(text, _T("."));
}

CustUiText modelSpacePart(int window) {
    CustUiText part = _T("M");
    resbuf* list = nullptr;
    if (acedVports(&list) != RTNORM)
        return part;
    for (const resbuf* item = list; item != nullptr; item = item->rbnext) {
        if (item->restype == RTSHORT && item->resval.rint == window) {
            if (item->rbnext != nullptr)
                part += cornerText(item->rbnext->resval.rpoint[0]) + _T("_") +
                        cornerText(item->rbnext->resval.rpoint[1]);
            break;
        }
    }
    acutRelRb(list);
    return part;
}

/* "P" and the handle of the last viewport entity of paper space with the window number. */
CustUiText paperSpacePart(int window) {
    const AcDbObjectId viewport = ov_CustUi_paperViewportId(window);
    return CustUiText(_T("P")) +
           (viewport.isNull() ? CustUiText() : ov_CustUi_handleText(viewport));
}

bool tileModeOn() {
    resbuf tile{};
    return acedGetVar(_T("TILEMODE"), &tile) != RTNORM || tile.resval.rint != 0;
}

/* Writes at most 30 characters of the text into the key. */
void writeKey(TCHAR* key, const CustUiText& text) {
    const CustUiText cut = text.substr(0, OV_CUST_KEY_LENGTH);
    _tcscpy(key, cut.c_str());
}

} // namespace

CustUiText ov_CustUi_viewportPart(const int* window) {
    const int number = ov_CustUi_windowNumber(window);
    return tileModeOn() ? modelSpacePart(number) : paperSpacePart(number);
}

CustUiText ov_CustUi_drawingPart(const AcDbEntity* entity) {
    const TCHAR* fileName = nullptr;
    AcDbDatabase* database = entity != nullptr ? entity->database() : nullptr;
    if (database == nullptr)
        database = acdbHostApplicationServices()->workingDatabase();
    CustUiText name;
    if (database != nullptr && database->getFilename(fileName) == Acad::eOk &&
        fileName != nullptr && fileName[0] != 0) {
        name = fileName;
    } else {
        TCHAR current[kDrawingNameSize] = _T("");
        if (ov_CAD_getDrawingName(current, kDrawingNameSize) != 1)
            return CustUiText();
        name = current;
    }
    return ov_CustUi_fileDrawingPart(name);
}

CustUiText ov_CustUi_fileDrawingPart(const CustUiText& fileName) {
    const CustUiText backwards(fileName.rbegin(), fileName.rend());
    return replaced(backwards.substr(0, backwards.find_first_of(kKeyPathSeparators)), kMapped);
}

CustUiText ov_CustUi_joinBreakKey(const CustUiText& handle, const CustUiText& viewportPart,
                                  const CustUiText& drawingPart) {
    const CustUiText key =
        handle + _T("$") + viewportPart + _T("$") + replaced(drawingPart, kMapped);
    return key.substr(0, OV_CUST_KEY_LENGTH);
}

void ov_AcCustUtil_getViewportDrawModeKey(TCHAR* key, const int* window) {
    if (key == nullptr)
        return;
    key[0] = 0;
    writeKey(key, ov_CustUi_viewportPart(window));
}

int ov_AcCustUtil_getCustKey(TCHAR* key, const AcDbEntity* entity, const int* window) {
    if (key == nullptr || entity == nullptr || (window != nullptr && *window == -1))
        return 0;
    const CustUiText drawing = ov_CustUi_drawingPart(entity);
    if (drawing.empty())
        return 0;
    writeKey(key, ov_CustUi_joinBreakKey(ov_CustUi_handleText(entity->objectId()),
                                         ov_CustUi_viewportPart(window), drawing));
    return 1;
}

int ov_AcCustUtil_getBrokenPipeKey(TCHAR* key, const AcDbEntity* entity, const int* window) {
    return ov_AcCustUtil_getCustKey(key, entity, window);
}

CustUiText ov_CustUi_handleText(AcDbObjectId id) {
    TCHAR text[kHandleSize] = _T("");
    id.handle().getIntoAsciiBuffer(text, kHandleSize);
    return text;
}
