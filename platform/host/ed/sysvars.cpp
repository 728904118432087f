/* sysvars.cpp - the host's system variables: names, types, defaults, ranges and read-only
 * flags, read with acedGetVar and written with acedSetVar. The variables the working
 * database keeps are read from and written to it (dbvars.cpp); the others, and all of them
 * while there is no working database, live in one table for the process. The Lisp layer's
 * unit settings (rtos, %q0) are read from LUNITS, LUPREC and DIMZIN. */
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <unistd.h>

#include "ed_api.h"
#include "ed_notify.h"
#include "ed_dbvars.h"
#include "ed_frames.h"
#include "ed_host.h"
#include "ed_space.h"
#include "lisp_interp.h"
#include "os_text.h"
#include "os_module.h"

using hosted::tstring;

namespace {

const double kNoLimit = std::numeric_limits<double>::infinity();

struct Variable {
    int type; // RTSHORT, RTREAL, RTSTR, RTPOINT (two coordinates) or RT3DPOINT
    bool readOnly;
    double min, max; // range of a number
    double number;   // RTSHORT and RTREAL
    double point[3];
    tstring text;
};

Variable number(int type, bool readOnly, double value, double min = -kNoLimit,
                double max = kNoLimit) {
    Variable v{type, readOnly, min, max, value, {0, 0, 0}, tstring()};
    if (type == RTSHORT) {
        v.min = std::max(min, -32768.0);
        v.max = std::min(max, 32767.0);
    }
    return v;
}

Variable point(int type, bool readOnly, double x, double y, double z) {
    return Variable{type, readOnly, -kNoLimit, kNoLimit, 0.0, {x, y, z}, tstring()};
}

Variable text(bool readOnly, const tstring& value) {
    return Variable{RTSTR, readOnly, -kNoLimit, kNoLimit, 0.0, {0, 0, 0}, value};
}

tstring ascii(const char* s) {
    return ov::os::fromCodePage(s);
}

tstring workingFolder() {
    char buffer[4096];
    if (!getcwd(buffer, sizeof buffer))
        return ascii("/");
    std::string folder = buffer;
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return ov::os::fromDisk(folder);
}

tstring tempFolder() {
    const char* env = getenv("TMPDIR");
    std::string folder = env && *env ? env : "/tmp";
    if (folder.back() != '/')
        folder += '/';
    return ov::os::fromDisk(folder);
}

#define OV_STR2(x) #x
#define OV_STR(x) OV_STR2(x)

std::map<tstring, Variable> defaults() {
    const double big = 1e20;
    return {
        {_T("ACADVER"), text(true, ascii(OV_RELEASE == 16   ? "16.2"
                                         : OV_RELEASE == 17 ? "17.2"
                                                            : "18.0"))},
        {_T("_VERNUM"), text(true, ascii("H." OV_STR(OV_RELEASE) ".0"))},
        {_T("CMDNAMES"), text(true, tstring())},
        {_T("CMDECHO"), number(RTSHORT, false, 1, 0, 1)},
        {_T("BINDTYPE"), number(RTSHORT, false, 0, 0, 1)},
        {_T("CVPORT"), number(RTSHORT, false, 2, 1)},
        {_T("TILEMODE"), number(RTSHORT, false, 1, 0, 1)},
        {_T("MAXACTVP"), number(RTSHORT, false, 64, 2, 64)},
        {_T("VIEWDIR"), point(RT3DPOINT, true, 0, 0, 1)},
        {_T("VIEWCTR"), point(RT3DPOINT, true, 0, 0, 0)},
        {_T("VIEWSIZE"), number(RTREAL, true, 9.0)},
        {_T("SCREENSIZE"), point(RTPOINT, true, 800, 600, 0)},
        {_T("CLAYER"), text(false, ascii("0"))},
        {_T("CECOLOR"), text(false, ascii("BYLAYER"))},
        {_T("CELTYPE"), text(false, ascii("BYLAYER"))},
        {_T("LTSCALE"), number(RTREAL, false, 1.0, std::numeric_limits<double>::min())},
        {_T("LUNITS"), number(RTSHORT, false, 2, 1, 5)},
        {_T("LUPREC"), number(RTSHORT, false, 4, 0, 8)},
        {_T("AUNITS"), number(RTSHORT, false, 0, 0, 4)},
        {_T("AUPREC"), number(RTSHORT, false, 0, 0, 8)},
        {_T("DIMZIN"), number(RTSHORT, false, 0, 0, 15)},
        {_T("OSMODE"), number(RTSHORT, false, 0, 0, 32767)},
        {_T("ORTHOMODE"), number(RTSHORT, false, 0, 0, 1)},
        {_T("FILEDIA"), number(RTSHORT, false, 1, 0, 1)},
        {_T("DBMOD"), number(RTSHORT, true, 0)},
        {_T("DWGPREFIX"), text(true, workingFolder())},
        {_T("DWGNAME"), text(true, ascii("Drawing1.dwg"))},
        {_T("DWGTITLED"), number(RTSHORT, true, 0, 0, 1)},
        {_T("SAVENAME"), text(true, tstring())},
        {_T("TEMPPREFIX"), text(true, tempFolder())},
        {_T("ACADPREFIX"), text(true, tstring())},
        {_T("ELEVATION"), number(RTREAL, false, 0.0)},
        {_T("EXTMIN"), point(RT3DPOINT, true, big, big, big)},
        {_T("EXTMAX"), point(RT3DPOINT, true, -big, -big, -big)},
        {_T("LASTPOINT"), point(RT3DPOINT, false, 0, 0, 0)},
        {_T("UCSORG"), point(RT3DPOINT, true, 0, 0, 0)},
        {_T("UCSXDIR"), point(RT3DPOINT, true, 1, 0, 0)},
        {_T("UCSYDIR"), point(RT3DPOINT, true, 0, 1, 0)},
        {_T("PICKBOX"), number(RTSHORT, false, 3, 0, 50)},
        {_T("APERTURE"), number(RTSHORT, false, 10, 1, 50)},
        {_T("PICKADD"), number(RTSHORT, false, 1, 0, 2)},
        {_T("PDMODE"), number(RTSHORT, false, 0, 0, 100)},
        {_T("PLINEWID"), number(RTREAL, false, 0.0, 0.0)},
        {_T("UNDOCTL"), number(RTSHORT, true, 5)},
        {_T("ERRNO"), number(RTSHORT, false, 0)},
        {_T("DISPSILH"), number(RTSHORT, false, 0, 0, 1)},
        {_T("FACETRES"), number(RTREAL, false, 0.5, 0.01, 10.0)},
        {_T("SCREENMODE"), number(RTSHORT, true, 1, 0, 2)},
        {_T("LONGFNAME"), number(RTSHORT, true, 1, 0, 1)},
    };
}

std::map<tstring, Variable>& table() {
    static std::map<tstring, Variable> variables = defaults();
    return variables;
}

// The variable of a name (any case) and its upper-case name; null for an unknown name.
Variable* find(const TCHAR* name, tstring& key) {
    if (!name)
        return nullptr;
    key = name;
    for (TCHAR& c : key)
        if (c >= _T('a') && c <= _T('z'))
            c = TCHAR(c - _T('a') + _T('A'));
    auto found = table().find(key);
    return found == table().end() ? nullptr : &found->second;
}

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

int assign(Variable& variable, const resbuf* value) {
    double n = 0.0;
    switch (variable.type) {
    case RTSHORT:
        // An integer variable takes integers only; a real is refused as the host does.
        if (value->restype != RTSHORT && value->restype != RTLONG)
            return RTERROR;
        isNumberBuffer(value, n);
        if (n < variable.min || n > variable.max)
            return RTERROR;
        variable.number = n;
        return RTNORM;
    case RTREAL:
        if (!isNumberBuffer(value, n) || n < variable.min || n > variable.max)
            return RTERROR;
        variable.number = n;
        return RTNORM;
    case RTSTR:
        if (value->restype != RTSTR)
            return RTERROR;
        variable.text = value->resval.rstring ? value->resval.rstring : _T("");
        return RTNORM;
    default: // points
        if (value->restype != RTPOINT && value->restype != RT3DPOINT)
            return RTERROR;
        variable.point[0] = value->resval.rpoint[0];
        variable.point[1] = value->resval.rpoint[1];
        variable.point[2] = value->restype == RT3DPOINT && variable.type == RT3DPOINT
                                ? value->resval.rpoint[2]
                                : 0.0;
        return RTNORM;
    }
}

// Checks a value against the variable and stores it: in the working database for the
// variables it keeps, else in the table. The variable is unchanged when refused.
int store(const tstring& key, Variable& variable, const resbuf* value) {
    Variable checked = variable;
    int status = assign(checked, value);
    if (status != RTNORM)
        return status;
    // The current viewport can only be one the layout has, as in the host.
    if (key == _T("CVPORT") && !hosted::viewportExists(int(checked.number)))
        return RTERROR;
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
        normal.resval.rstring = const_cast<TCHAR*>(checked.text.c_str());
        break;
    default:
        std::memcpy(normal.resval.rpoint, checked.point, sizeof checked.point);
    }
    status = hosted::setDatabaseVariable(key, normal);
    if (status != RTNONE)
        return status;
    variable = checked;
    return RTNORM;
}

int shortValue(const TCHAR* name, int fallback) {
    resbuf value{};
    return acedGetVar(name, &value) == RTNORM && value.restype == RTSHORT ? value.resval.rint
                                                                          : fallback;
}

// The unit settings of rtos and %q0 follow the variables.
const ov::os::Installation unitSource(
    [] {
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
    if (!variable || !result)
        return RTERROR;
    if (hosted::getDatabaseVariable(key, *result))
        return RTNORM;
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
        result->resval.rstring = acutRbString(variable->text.c_str());
        if (!result->resval.rstring)
            return RTERROR;
        break;
    default:
        std::memcpy(result->resval.rpoint, variable->point, sizeof variable->point);
    }
    result->restype = short(variable->type);
    return RTNORM;
}

int acedSetVar(const TCHAR* name, const resbuf* value) {
    tstring key;
    Variable* variable = find(name, key);
    if (!variable || !value || variable->readOnly)
        return RTERROR;
    hosted::notifySysVarWillChange(key.c_str());
    int status = store(key, *variable, value);
    hosted::notifySysVarChanged(key.c_str(), status == RTNORM);
    return status;
}

namespace hosted {

int setSystemVariable(const TCHAR* name, const resbuf* value) {
    tstring key;
    Variable* variable = find(name, key);
    if (!variable || !value)
        return RTERROR;
    return store(key, *variable, value);
}

void resetSystemVariables() {
    table() = defaults();
    resetFrames();
}

} // namespace hosted
