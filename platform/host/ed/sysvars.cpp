/* sysvars.cpp - the host's system variables: names, types, defaults, ranges and read-only
 * flags, read with acedGetVar and written with acedSetVar. The variables the working
 * database keeps are read from and written to it (dbvars.cpp); the others, and all of them
 * while there is no working database, live in one table for the process. The Lisp layer's
 * unit settings (rtos, %q0) are read from LUNITS, LUPREC and DIMZIN. */
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>

#include "ed_api.h"
#include "ed_notify.h"
#include "ed_dbvars.h"
#include "ed_frames.h"
#include "ed_host.h"
#include "ed_setvar.h"
#include "ed_space.h"
#include "lisp_interp.h"
#include "os_text.h"
#include "os_module.h"
#include "os_path.h"

using hosted::tstring;

namespace {

// Infinity as a range end: no finite number falls outside it, so a variable built with the default
// min or max is unbounded on that side.
const double kNoLimit = std::numeric_limits<double>::infinity();

// One entry of the table. The type decides which field holds the value: number for RTSHORT and
// RTREAL, point for both point kinds, text for RTSTR. assign checks min and max only for the two
// number types.
struct Variable {
    int type; // RTSHORT, RTREAL, RTSTR, RTPOINT (two coordinates) or RT3DPOINT
    bool readOnly;
    double min, max; // range of a number
    double number;   // RTSHORT and RTREAL
    double point[3];
    tstring text;
};

// For RTSHORT the range is also narrowed to -32768..32767, so every stored value fits resbuf's
// short rint. For example, CVPORT is given min 1 and no max, so it ends up with 1..32767.
Variable numberVariable(int type, bool readOnly, double value, double min = -kNoLimit,
                        double max = kNoLimit) {
    Variable v{type, readOnly, min, max, value, {0, 0, 0}, tstring()};
    if (type == RTSHORT) {
        v.min = std::max(min, -32768.0);
        v.max = std::min(max, 32767.0);
    }
    return v;
}

// Points are never range-checked, so the range is left unbounded.
Variable pointVariable(int type, bool readOnly, double x, double y, double z) {
    return Variable{type, readOnly, -kNoLimit, kNoLimit, 0.0, {x, y, z}, tstring()};
}

Variable textVariable(bool readOnly, const tstring& value) {
    return Variable{RTSTR, readOnly, -kNoLimit, kNoLimit, 0.0, {0, 0, 0}, value};
}

// Turns a narrow literal into a tstring through ov::os::fromCodePage.
tstring ascii(const char* s) {
    return ov::os::fromCodePage(s);
}

// TMPDIR if it is set and not empty, else "/tmp". A '/' is added when missing, so "/var/tmp"
// becomes "/var/tmp/".
tstring tempFolder() {
    const char* env = getenv("TMPDIR");
    std::string folder = env && *env ? env : "/tmp";
    if (folder.back() != '/')
        folder += '/';
    return ov::os::fromDisk(folder);
}

// Two levels, so OV_RELEASE is expanded before it is turned into text. With OV_RELEASE 17, _VERNUM
// reads "H.17.0".
#define OV_STR2(x) #x
#define OV_STR(x) OV_STR2(x)

// Builds a fresh table on each call, both for the first use and for resetSystemVariables.
// DWGPREFIX and TEMPPREFIX are worked out at the time of the call. ACADPREFIX is left empty
// because acedGetVar fills it on each read. EXTMIN starts above EXTMAX, so the extents are empty.
// LTSCALE's minimum is the smallest positive double, which refuses zero and negatives.
std::map<tstring, Variable> defaults() {
    const double big = 1e20;
    return {
        {_T("ACADVER"), textVariable(true, ascii(OV_RELEASE == 16   ? "16.2"
                                                 : OV_RELEASE == 17 ? "17.2"
                                                                    : "18.0"))},
        {_T("_VERNUM"), textVariable(true, ascii("H." OV_STR(OV_RELEASE) ".0"))},
        {_T("CMDNAMES"), textVariable(true, tstring())},
        {_T("CMDECHO"), numberVariable(RTSHORT, false, 1, 0, 1)},
        {_T("BINDTYPE"), numberVariable(RTSHORT, false, 0, 0, 1)},
        {_T("CVPORT"), numberVariable(RTSHORT, false, 2, 1)},
        {_T("TILEMODE"), numberVariable(RTSHORT, false, 1, 0, 1)},
        {_T("MAXACTVP"), numberVariable(RTSHORT, false, 64, 2, 64)},
        {_T("VIEWDIR"), pointVariable(RT3DPOINT, true, 0, 0, 1)},
        {_T("VIEWCTR"), pointVariable(RT3DPOINT, true, 0, 0, 0)},
        {_T("VIEWSIZE"), numberVariable(RTREAL, true, 9.0)},
        {_T("SCREENSIZE"), pointVariable(RTPOINT, true, 800, 600, 0)},
        {_T("CLAYER"), textVariable(false, ascii("0"))},
        {_T("CECOLOR"), textVariable(false, ascii("BYLAYER"))},
        {_T("CELTYPE"), textVariable(false, ascii("BYLAYER"))},
        {_T("LTSCALE"), numberVariable(RTREAL, false, 1.0, std::numeric_limits<double>::min())},
        {_T("LUNITS"), numberVariable(RTSHORT, false, 2, 1, 5)},
        {_T("LUPREC"), numberVariable(RTSHORT, false, 4, 0, 8)},
        {_T("AUNITS"), numberVariable(RTSHORT, false, 0, 0, 4)},
        {_T("AUPREC"), numberVariable(RTSHORT, false, 0, 0, 8)},
        {_T("DIMZIN"), numberVariable(RTSHORT, false, 0, 0, 15)},
        {_T("OSMODE"), numberVariable(RTSHORT, false, 0, 0, 32767)},
        {_T("ORTHOMODE"), numberVariable(RTSHORT, false, 0, 0, 1)},
        {_T("FILEDIA"), numberVariable(RTSHORT, false, 1, 0, 1)},
        {_T("DBMOD"), numberVariable(RTSHORT, true, 0)},
        {_T("DWGPREFIX"), textVariable(true, hosted::workingFolder())},
        {_T("DWGNAME"), textVariable(true, ascii("Drawing1.dwg"))},
        {_T("DWGTITLED"), numberVariable(RTSHORT, true, 0, 0, 1)},
        {_T("SAVENAME"), textVariable(true, tstring())},
        {_T("TEMPPREFIX"), textVariable(true, tempFolder())},
        {_T("ACADPREFIX"), textVariable(true, tstring())},
        {_T("ELEVATION"), numberVariable(RTREAL, false, 0.0)},
        {_T("EXTMIN"), pointVariable(RT3DPOINT, true, big, big, big)},
        {_T("EXTMAX"), pointVariable(RT3DPOINT, true, -big, -big, -big)},
        {_T("LASTPOINT"), pointVariable(RT3DPOINT, false, 0, 0, 0)},
        {_T("UCSORG"), pointVariable(RT3DPOINT, true, 0, 0, 0)},
        {_T("UCSXDIR"), pointVariable(RT3DPOINT, true, 1, 0, 0)},
        {_T("UCSYDIR"), pointVariable(RT3DPOINT, true, 0, 1, 0)},
        {_T("PICKBOX"), numberVariable(RTSHORT, false, 3, 0, 50)},
        {_T("APERTURE"), numberVariable(RTSHORT, false, 10, 1, 50)},
        {_T("PICKADD"), numberVariable(RTSHORT, false, 1, 0, 2)},
        {_T("PDMODE"), numberVariable(RTSHORT, false, 0, 0, 100)},
        {_T("PLINEWID"), numberVariable(RTREAL, false, 0.0, 0.0)},
        {_T("UNDOCTL"), numberVariable(RTSHORT, true, 5)},
        {_T("ERRNO"), numberVariable(RTSHORT, false, 0)},
        {_T("DISPSILH"), numberVariable(RTSHORT, false, 0, 0, 1)},
        {_T("PROXYGRAPHICS"), numberVariable(RTSHORT, false, 1, 0, 1)},
        {_T("PROXYSHOW"), numberVariable(RTSHORT, false, 1, 0, 1)},
        {_T("FACETRES"), numberVariable(RTREAL, false, 0.5, 0.01, 10.0)},
        {_T("SCREENMODE"), numberVariable(RTSHORT, true, 1, 0, 2)},
        {_T("LONGFNAME"), numberVariable(RTSHORT, true, 1, 0, 1)},
    };
}

// Built from defaults on first use. Keys are upper case, and std::map keeps them sorted, which is
// the order variableNames returns.
std::map<tstring, Variable>& table() {
    static std::map<tstring, Variable> variables = defaults();
    return variables;
}

// The variable of a name (any case) and its upper-case name; null for an unknown name.
Variable* find(const TCHAR* name, tstring& key) {
    // A null name is treated as an unknown name.
    if (!name)
        return nullptr;
    // Only ASCII a..z are raised, so "ExtMin" and "EXTMIN" find the same entry. key is filled even
    // when the name is unknown.
    key = name;
    for (TCHAR& c : key)
        if (c >= _T('a') && c <= _T('z'))
            c = TCHAR(c - _T('a') + _T('A'));
    auto found = table().find(key);
    return found == table().end() ? nullptr : &found->second;
}

// Reads any numeric resbuf into a double. RTANG and RTORINT carry their value in rreal.
bool isNumberBuffer(const resbuf* value, double& out) {
    switch (value->restype) {
    case RTSHORT:
        out = value->resval.rint;
        return true;
    case RTLONG:
        out = value->resval.rlong;
        return true;
    case RTREAL:
    case RTANG:
    case RTORINT:
        out = value->resval.rreal;
        return true;
    default:
        return false;
    }
}

// Checks a value against the variable's type and range and stores it. On refusal, RTERROR is
// returned and the variable is left untouched.
int assign(Variable& variable, const resbuf* value) {
    double n = 0.0;
    switch (variable.type) {
    case RTSHORT:
        // An integer variable takes integers only; a real is refused as the host does.
        if (value->restype != RTSHORT && value->restype != RTLONG)
            return RTERROR;
        // restype was just checked, so this read succeeds.
        isNumberBuffer(value, n);
        // For example, LUNITS has range 1..5, so 6 is refused here.
        if (n < variable.min || n > variable.max)
            return RTERROR;
        variable.number = n;
        return RTNORM;
    case RTREAL:
        // No drawing holds NaN or an infinity: refused whatever the variable's range.
        if (!isNumberBuffer(value, n) || !std::isfinite(n) || n < variable.min || n > variable.max)
            return RTERROR;
        variable.number = n;
        return RTNORM;
    case RTSTR:
        if (value->restype != RTSTR)
            return RTERROR;
        // A null string is stored as empty text.
        variable.text = value->resval.rstring ? value->resval.rstring : _T("");
        return RTNORM;
    default: // points
        if ((value->restype != RTPOINT && value->restype != RT3DPOINT) ||
            !std::isfinite(value->resval.rpoint[0]) || !std::isfinite(value->resval.rpoint[1]) ||
            (value->restype == RT3DPOINT && !std::isfinite(value->resval.rpoint[2])))
            return RTERROR;
        variable.point[0] = value->resval.rpoint[0];
        variable.point[1] = value->resval.rpoint[1];
        // A 2D value, and any value stored into an RTPOINT variable, gets z 0.
        variable.point[2] = value->restype == RT3DPOINT && variable.type == RT3DPOINT
                                ? value->resval.rpoint[2]
                                : 0.0;
        return RTNORM;
    }
}

// Checks a value against the variable and stores it: in the working database for the
// variables it keeps, else in the table. The variable is unchanged when refused.
int store(const tstring& key, Variable& variable, const resbuf* value) {
    // The value is checked on a copy, so a refusal here or from the database leaves the table
    // entry unchanged.
    Variable checked = variable;
    int status = assign(checked, value);
    if (status != RTNORM)
        return status;
    // The current viewport can only be one the layout has, as in the host.
    if (key == _T("CVPORT") && !hosted::viewportExists(int(checked.number)))
        return RTERROR;
    // The value is rebuilt in the variable's own type whatever type was given. For example,
    // RTSHORT 3 for ELEVATION goes on as RTREAL 3.0.
    resbuf normal{};
    normal.restype = short(checked.type);
    switch (checked.type) {
    case RTSHORT:
        normal.resval.rint = short(checked.number);
        break;
    case RTREAL:
        normal.resval.rreal = checked.number;
        break;
    case RTSTR:
        // Points into checked.text, which lives only until store returns.
        normal.resval.rstring = const_cast<TCHAR*>(checked.text.c_str());
        break;
    default:
        std::memcpy(normal.resval.rpoint, checked.point, sizeof checked.point);
    }
    // Any status except RTNONE is returned as it is, without touching the table. Only RTNONE lets
    // the checked value into the table.
    status = hosted::setDatabaseVariable(key, normal);
    if (status != RTNONE)
        return status;
    variable = checked;
    return RTNORM;
}

// Reads through acedGetVar, so a database value wins over the table. A failure, or a type other
// than RTSHORT, gives fallback.
int shortValue(const TCHAR* name, int fallback) {
    resbuf value{};
    return acedGetVar(name, &value) == RTNORM && value.restype == RTSHORT ? value.resval.rint
                                                                          : fallback;
}

// The unit settings of rtos and %q0 follow the variables.
const ov::os::Installation unitSource(
    [] {
        // The source reads the variables each time it is called, so an acedSetVar of LUNITS shows
        // in the next rtos. The second lambda removes the source again.
        hostlisp::setUnitSettingsSource([] {
            return hostlisp::UnitSettings{shortValue(_T("LUNITS"), 2), shortValue(_T("LUPREC"), 4),
                                          shortValue(_T("DIMZIN"), 0)};
        });
    },
    [] { hostlisp::setUnitSettingsSource(nullptr); });

} // namespace

int acedGetVar(const TCHAR* name, resbuf* result) {
    tstring key;
    Variable* variable = find(name, key);
    // An unknown name or a null result gives RTERROR, and result is left untouched.
    if (!variable || !result)
        return RTERROR;
    // When the database supplies the value, the table is not consulted.
    if (hosted::getDatabaseVariable(key, *result))
        return RTNORM;
    // Recomputed on every read, so changes to the profile show at once.
    if (key == _T("ACADPREFIX")) // the support path as the profile keeps it now
        variable->text = hosted::supportPathText();
    switch (variable->type) {
    case RTSHORT:
        result->resval.rint = short(variable->number);
        break;
    case RTREAL:
        result->resval.rreal = variable->number;
        break;
    case RTSTR:
        // The caller owns this string and frees it, as the tests do with free.
        result->resval.rstring = acutRbString(variable->text.c_str());
        if (!result->resval.rstring)
            return RTERROR;
        break;
    default:
        // All three coordinates are copied. For RTPOINT variables z is always 0.
        std::memcpy(result->resval.rpoint, variable->point, sizeof variable->point);
    }
    // restype is set only on success.
    result->restype = short(variable->type);
    return RTNORM;
}

// Unlike setSystemVariable, this refuses read-only variables and sends change notifications.
int acedSetVar(const TCHAR* name, const resbuf* value) {
    tstring key;
    Variable* variable = find(name, key);
    if (!variable || !value || variable->readOnly)
        return RTERROR;
    // Both notifications are sent even when store refuses; the second one carries the outcome.
    hosted::notifySysVarWillChange(key.c_str());
    int status = store(key, *variable, value);
    hosted::notifySysVarChanged(key.c_str(), status == RTNORM);
    return status;
}

namespace hosted {

// The current folder, or the full path of "\\" when that is empty. The result always ends with a
// backslash.
tstring workingFolder() {
    tstring folder = ov::os::currentFolder();
    if (folder.empty())
        folder = ov::os::fullPath(ascii("\\"));
    if (folder.back() != _T('\\'))
        folder += _T('\\');
    return folder;
}

// Like acedSetVar, but it ignores readOnly and sends no notifications.
int setSystemVariable(const TCHAR* name, const resbuf* value) {
    tstring key;
    Variable* variable = find(name, key);
    if (!variable || !value)
        return RTERROR;
    return store(key, *variable, value);
}

// key receives the upper-case name. type, readOnly and the range come from the table entry.
bool variableTraits(const tstring& name, tstring& key, VariableTraits& traits) {
    tstring found;
    const Variable* variable = find(name.c_str(), found);
    if (!variable)
        return false;
    key = found;
    traits.type = variable->type;
    traits.readOnly = variable->readOnly;
    traits.min = variable->min;
    traits.max = variable->max;
    return true;
}

// Table names only, upper case and sorted.
std::vector<tstring> variableNames() {
    std::vector<tstring> names;
    for (const auto& variable : table())
        names.push_back(variable.first);
    return names;
}

// Rebuilding from defaults also recomputes DWGPREFIX and TEMPPREFIX.
void resetSystemVariables() {
    table() = defaults();
    resetFrames();
}

} // namespace hosted
