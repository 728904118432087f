/* dbvars.cpp - the system variables read from and written to the working database, so that
 * acedGetVar and acedSetVar agree with what the database's own members say. */
#include <cstdlib>
#include <cstring>

#include "db_database.h"
#include "db_proxy.h"
#include "db_symtab.h"
#include "ed_dbvars.h"
#include "os_text.h"
#include "ed_cmdutil.h"

namespace hosted {

namespace {

// Fills a string result; the text is handed to acutRbString, and a null it gives back makes
// getDatabaseVariable report the variable as not read.
void setText(resbuf& out, const tstring& text) {
    out.restype = RTSTR;
    out.resval.rstring = acutRbString(text.c_str());
}

// Narrows the value to a short, so counts and flags all travel as RTSHORT.
void setShort(resbuf& out, int value) {
    out.restype = RTSHORT;
    out.resval.rint = short(value);
}

void setReal(resbuf& out, double value) {
    out.restype = RTREAL;
    out.resval.rreal = value;
}

void setPoint(resbuf& out, double x, double y, double z) {
    out.restype = RT3DPOINT;
    out.resval.rpoint[0] = x;
    out.resval.rpoint[1] = y;
    out.resval.rpoint[2] = z;
}

// The name of a symbol-table record.
tstring recordName(AcDbObjectId id) {
    // An id that cannot be opened as a symbol-table record gives an empty name rather than an
    // error.
    AcDbSymbolTableRecord* record = nullptr;
    if (acdbOpenObject(record, id, AcDb::kForRead) != Acad::eOk)
        return tstring();
    const TCHAR* name = nullptr;
    // A failed getName or a null name also yields empty text; the name is copied into out before
    // the record is closed.
    tstring out = record->getName(name) == Acad::eOk && name ? name : _T("");
    record->close();
    return out;
}

// Looks the name up in the database's table of type Table, opened for read and closed whether or
// not the name is found; id is valid only when this returns true.
template <class Table> bool recordId(AcDbDatabase* db, const TCHAR* name, AcDbObjectId& id) {
    Table* table = nullptr;
    if (db->getSymbolTable(table, AcDb::kForRead) != Acad::eOk)
        return false;
    bool found = table->getAt(name, id) == Acad::eOk;
    table->close();
    return found;
}

tstring colorText(const AcCmEntityColor& color) {
    // BYLAYER and BYBLOCK are tested first, so only a plain colour reaches the numeric forms
    // below.
    if (color.isByLayer())
        return _T("BYLAYER");
    if (color.isByBlock())
        return _T("BYBLOCK");
    // A true colour prints as, say, "RGB:255,128,0", and an indexed one as its index, such as "7";
    // 40 characters hold the longest of these.
    TCHAR buffer[40];
    if (color.isByColor())
        _sntprintf(buffer, 40, _T("RGB:%d,%d,%d"), color.red(), color.green(), color.blue());
    else
        _sntprintf(buffer, 40, _T("%d"), color.colorIndex());
    return buffer;
}

// "BYLAYER", "BYBLOCK", a palette index 1 to 255 or "RGB:r,g,b" (any case).
bool parseColor(const tstring& text, AcCmEntityColor& color) {
    // Upper-casing first lets "bylayer" or "rgb:1,2,3" match; BYLAYER is stored as index 256 and
    // BYBLOCK as index 0.
    tstring t = hosted::upperAscii(text);
    if (t == _T("BYLAYER"))
        return color.setColorIndex(256) == Acad::eOk;
    if (t == _T("BYBLOCK"))
        return color.setColorIndex(0) == Acad::eOk;
    int r, g, b;
    char extra;
    if (_tcsncmp(t.c_str(), _T("RGB:"), 4) == 0) {
        std::string ascii = ov::os::toDisk(t.substr(4));
        // The trailing %c catches extra text: "RGB:10,20,30" scans 3 fields and is taken, while
        // "RGB:10,20,30x" scans 4 and is refused, as is any part outside 0 to 255.
        if (std::sscanf(ascii.c_str(), "%d,%d,%d%c", &r, &g, &b, &extra) != 3 || r < 0 || r > 255 ||
            g < 0 || g > 255 || b < 0 || b > 255)
            return false;
        color.setRGB(Adesk::UInt8(r), Adesk::UInt8(g), Adesk::UInt8(b));
        return true;
    }
    TCHAR* end = nullptr;
    // The whole text must be digits: "7" gives index 7, "7a" stops at 'a' and is refused, and "0"
    // or "256" fall outside 1 to 255.
    long index = _tcstol(t.c_str(), &end, 10);
    return !t.empty() && *end == 0 && index >= 1 && index <= 255 &&
           color.setColorIndex(Adesk::Int16(index)) == Acad::eOk;
}

// The file name of the drawing, split into folder (with its separator) and name.
bool folderAndName(AcDbDatabase* db, tstring& folder, tstring& name) {
    const TCHAR* file = nullptr;
    // An unsaved drawing, with no file name or an empty one, gives false, which DWGTITLED reports
    // as 0.
    if (db->getFilename(file) != Acad::eOk || !file || !*file)
        return false;
    tstring path = file;
    // Either separator splits the path: "C:\dwg\plan.dwg" gives folder "C:\dwg\" and name
    // "plan.dwg"; a bare "plan.dwg" gives an empty folder.
    size_t slash = path.find_last_of(_T("/\\"));
    folder = slash == tstring::npos ? tstring() : path.substr(0, slash + 1);
    name = slash == tstring::npos ? path : path.substr(slash + 1);
    return true;
}

} // namespace

// Answers false when there is no working database or the name is none of those below, leaving out
// untouched.
bool getDatabaseVariable(const tstring& name, resbuf& out) {
    AcDbDatabase* db = hosted::workingDatabase();
    if (!db)
        return false;
    tstring folder, file;
    // DWGNAME and DWGPREFIX of an unsaved drawing fall through to the final else and answer false,
    // not empty text.
    if (name == _T("CLAYER"))
        setText(out, recordName(db->clayer()));
    else if (name == _T("CELTYPE"))
        setText(out, recordName(db->celtype()));
    else if (name == _T("CECOLOR"))
        setText(out, colorText(db->cecolor()));
    else if (name == _T("LTSCALE"))
        setReal(out, db->ltscale());
    else if (name == _T("DISPSILH"))
        setShort(out, db->dispSilh() ? 1 : 0);
    else if (name == _T("PROXYGRAPHICS"))
        setShort(out, db->saveproxygraphics());
    else if (name == _T("PROXYSHOW")) // the session's, read by the proxies of every drawing
        setShort(out, ovdb_proxyShow());
    else if (name == _T("FACETRES"))
        setReal(out, db->facetres());
    else if (name == _T("LUNITS"))
        setShort(out, db->lunits());
    else if (name == _T("LUPREC"))
        setShort(out, db->luprec());
    else if (name == _T("AUNITS"))
        setShort(out, db->aunits());
    else if (name == _T("AUPREC"))
        setShort(out, db->auprec());
    else if (name == _T("PDMODE"))
        setShort(out, db->pdmode());
    else if (name == _T("TILEMODE"))
        setShort(out, db->tilemode() ? 1 : 0);
    else if (name == _T("ELEVATION"))
        setReal(out, db->elevation());
    else if (name == _T("EXTMIN"))
        setPoint(out, db->extmin().x, db->extmin().y, db->extmin().z);
    else if (name == _T("EXTMAX"))
        setPoint(out, db->extmax().x, db->extmax().y, db->extmax().z);
    else if (name == _T("UCSORG"))
        setPoint(out, db->ucsorg().x, db->ucsorg().y, db->ucsorg().z);
    else if (name == _T("UCSXDIR"))
        setPoint(out, db->ucsxdir().x, db->ucsxdir().y, db->ucsxdir().z);
    else if (name == _T("UCSYDIR"))
        setPoint(out, db->ucsydir().x, db->ucsydir().y, db->ucsydir().z);
    else if (name == _T("DBMOD"))
        setShort(out, db->modificationCount() != 0 ? 1 : 0);
    else if (name == _T("DWGTITLED"))
        setShort(out, folderAndName(db, folder, file) ? 1 : 0);
    else if ((name == _T("DWGNAME") || name == _T("DWGPREFIX")) && folderAndName(db, folder, file))
        setText(out, name == _T("DWGNAME") ? file : folder);
    else
        return false;
    return out.restype != RTSTR || out.resval.rstring != nullptr;
}

// Answers RTNONE when there is no working database or the name is not one handled here, including
// the read-only ones such as DWGNAME; RTNORM when the database accepts the value, RTERROR
// otherwise.
int setDatabaseVariable(const tstring& name, const resbuf& value) {
    AcDbDatabase* db = hosted::workingDatabase();
    if (!db)
        return RTNONE;
    Acad::ErrorStatus status;
    AcDbObjectId id;
    // A value that is not a string becomes empty text, which no layer, linetype or colour lookup
    // accepts.
    const TCHAR* text =
        value.restype == RTSTR && value.resval.rstring ? value.resval.rstring : _T("");
    // Real variables take either type: an RTSHORT 2 is stored as 2.0.
    double real = value.restype == RTREAL ? value.resval.rreal : value.resval.rint;
    // A layer name missing from the table gives eKeyNotFound and so RTERROR, with the current
    // layer left unchanged.
    if (name == _T("CLAYER"))
        status = recordId<AcDbLayerTable>(db, text, id) ? db->setClayer(id) : Acad::eKeyNotFound;
    else if (name == _T("CELTYPE"))
        status =
            recordId<AcDbLinetypeTable>(db, text, id) ? db->setCeltype(id) : Acad::eKeyNotFound;
    else if (name == _T("CECOLOR")) {
        AcCmEntityColor color;
        // Text that parseColor refuses becomes eInvalidInput, so the current colour is kept.
        status = parseColor(text, color) ? db->setCecolor(color) : Acad::eInvalidInput;
    } else if (name == _T("LTSCALE"))
        status = db->setLtscale(real);
    else if (name == _T("DISPSILH"))
        status = db->setDispSilh(value.resval.rint != 0);
    else if (name == _T("PROXYGRAPHICS"))
        status = db->setSaveproxygraphics(value.resval.rint);
    else if (name == _T("PROXYSHOW"))
        status = ovdb_setProxyShow(value.resval.rint) ? Acad::eOk : Acad::eInvalidInput;
    else if (name == _T("FACETRES"))
        status = db->setFacetres(real);
    else if (name == _T("LUNITS"))
        status = db->setLunits(value.resval.rint);
    else if (name == _T("LUPREC"))
        status = db->setLuprec(value.resval.rint);
    else if (name == _T("AUNITS"))
        status = db->setAunits(value.resval.rint);
    else if (name == _T("AUPREC"))
        status = db->setAuprec(value.resval.rint);
    else if (name == _T("PDMODE"))
        status = db->setPdmode(value.resval.rint);
    else if (name == _T("TILEMODE"))
        status = db->setTilemode(value.resval.rint != 0);
    else if (name == _T("ELEVATION"))
        status = db->setElevation(real);
    else if (name == _T("EXTMIN") || name == _T("EXTMAX")) {
        // Both extents are built from the three point coordinates, and the name then picks which
        // one is set.
        AcGePoint3d p(value.resval.rpoint[0], value.resval.rpoint[1], value.resval.rpoint[2]);
        status = name == _T("EXTMIN") ? db->setExtmin(p) : db->setExtmax(p);
    } else
        return RTNONE;
    // Every handled name collapses its status here, so a caller sees only RTNORM or RTERROR.
    return status == Acad::eOk ? RTNORM : RTERROR;
}

} // namespace hosted
