/* datalisp.cpp - the drawing-data Lisp functions users' programs call beside entget, added to
 * every Lisp namespace: entupd, ssnamex (how each member of a set was selected), namedobjdict
 * and dictsearch (the named object dictionary and its entries), snvalid (symbol-table names),
 * and xdsize and xdroom (the room extended data takes on an entity, at most kExtendedDataRoom
 * bytes, counted as extendedDataBytes counts them). */
#include <string>

#include "db_dictionary.h"
#include "db_proc.h"
#include "ed_api.h"
#include "ed_cmdutil.h"
#include "ed_lisp.h"
#include "ed_select.h"
#include "lisp_resbuf.h"
#include "os_text.h"
#include "rx_host.h"

using namespace hostlisp;
using hosted::checkCount;
using hosted::integerArgument;
using hosted::nameArgument;
using hosted::textArgument;

namespace {

/* The most bytes of extended data one entity holds. */
constexpr long kExtendedDataRoom = 16383;

/* Extended-data group codes and the bytes their values take in a drawing. */
enum : short {
    kTextGroup = 1000,
    kApplicationGroup = 1001,
    kBraceGroup = 1002,
    kLayerGroup = 1003,
    kChunkGroup = 1004,
    kHandleGroup = 1005,
    kFirstPointGroup = 1010,
    kLastPointGroup = 1013,
    kFirstRealGroup = 1040,
    kLastRealGroup = 1042,
    kShortGroup = 1070,
    kLongGroup = 1071,
};
constexpr long kApplicationBytes = 10; // the size of its part and its registration's handle
constexpr long kCodeBytes = 1;
constexpr long kTextLengthBytes = 3; // its length and its code page
constexpr long kChunkLengthBytes = 1;
constexpr long kReferenceBytes = 8; // a handle: of the object, or of the layer named
constexpr long kPointBytes = 24;
constexpr long kRealBytes = 8;
constexpr long kShortBytes = 2;
constexpr long kLongBytes = 4;

long textBytes(const resbuf* item) {
    return long(ov::os::toDisk(item->resval.rstring ? item->resval.rstring : _T("")).size());
}

/* The bytes extended data takes on an entity as a drawing stores it: each application
 * kApplicationBytes, each group a byte for its code and its value: a text its bytes (UTF-8)
 * after its length and code page, a brace one byte, a layer (by its handle) or a handle
 * eight, a binary chunk its bytes after its length, a point 24, a real 8, a 16-bit integer 2
 * and a 32-bit one 4. The extended-data marker (-3) and items of no extended-data type are
 * not counted. */
long extendedDataBytes(const resbuf* data) {
    long bytes = 0;
    for (const resbuf* item = data; item; item = item->rbnext) {
        const short code = item->restype;
        if (code == kApplicationGroup) {
            bytes += kApplicationBytes;
            continue;
        }
        if (code < kTextGroup || code > kLongGroup)
            continue;
        bytes += kCodeBytes;
        if (code == kTextGroup)
            bytes += kTextLengthBytes + textBytes(item);
        else if (code == kBraceGroup)
            bytes += 1;
        else if (code == kLayerGroup || code == kHandleGroup)
            bytes += kReferenceBytes;
        else if (code == kChunkGroup)
            bytes += kChunkLengthBytes + item->resval.rbinary.clen;
        else if (code >= kFirstPointGroup && code <= kLastPointGroup)
            bytes += kPointBytes;
        else if (code >= kFirstRealGroup && code <= kLastRealGroup)
            bytes += kRealBytes;
        else if (code == kShortGroup)
            bytes += kShortBytes;
        else if (code == kLongGroup)
            bytes += kLongBytes;
    }
    return bytes;
}

// Opens for read, as T, the object the entity-name argument names; false (object null) for
// a name of no live object of that class.
template <class T> bool openNamed(const ValuePtr& argument, T*& object) {
    ads_name name;
    nameArgument(argument, Kind::Ename, name);
    AcDbObjectId id;
    object = nullptr;
    return acdbGetObjectId(id, name) == Acad::eOk &&
           acdbOpenObject(object, id, AcDb::kForRead) == Acad::eOk;
}

// (entupd entity): the entity, its display brought up to date (nothing to draw in this
// host); nil for a name of no live entity.
ValuePtr entupd(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 1, 1);
    AcDbEntity* entity = nullptr;
    if (!openNamed(args[0], entity))
        return nullptr;
    entity->close();
    return args[0];
}

// (ssnamex set [index]): the descriptions of how the members were selected, each
// (method entity flag [pick or containers]) as acedSSNameX gives them: of every member, or
// of the one at the index; nil for a bad index or an empty set.
ValuePtr ssnamex(Interpreter& in, const std::vector<ValuePtr>& args) {
    checkCount(args, 1, 2);
    ads_name set;
    nameArgument(args[0], Kind::Pickset, set);
    const Adesk::Int32 index = args.size() > 1 ? integerArgument(args[1]) : -1;
    if (index < -1)
        return nullptr;
    resbuf* descriptions = nullptr;
    if (acedSSNameX(&descriptions, set, index, 0) != RTNORM)
        return nullptr;
    std::vector<ValuePtr> values;
    const bool read = resbufToValues(in, descriptions, values);
    acutRelRb(descriptions);
    return read ? makeList(values) : nullptr;
}

// (namedobjdict): the name of the working drawing's named object dictionary.
ValuePtr namedobjdict(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 0, 0);
    AcDbDatabase* database = hosted::workingDatabase();
    ads_name name;
    if (!database || acdbGetAdsName(name, database->namedObjectsDictionaryId()) != Acad::eOk)
        return nullptr;
    return makeEname(name[0], name[1]);
}

// (dictsearch dictionary key [setnext]): the data list of the dictionary's entry under the
// key (any case), as entget gives it; nil when there is none or the name is no dictionary.
// setnext is taken and has nothing to set: this host has no dictnext.
ValuePtr dictsearch(Interpreter& in, const std::vector<ValuePtr>& args) {
    checkCount(args, 2, 3);
    ads_name name;
    nameArgument(args[0], Kind::Ename, name);
    const tstring& key = textArgument(args[1]);
    AcDbObjectId id, entry;
    AcDbDictionary* dictionary = nullptr;
    if (acdbGetObjectId(id, name) != Acad::eOk ||
        acdbOpenObject(dictionary, id, AcDb::kForRead) != Acad::eOk)
        return nullptr;
    const Acad::ErrorStatus found = dictionary->getAt(key.c_str(), entry);
    dictionary->close();
    ads_name entryName;
    if (found != Acad::eOk || acdbGetAdsName(entryName, entry) != Acad::eOk)
        return nullptr;
    resbuf* data = acdbEntGet(entryName);
    std::vector<ValuePtr> groups;
    const bool read = data && resbufToValues(in, data, groups);
    acutRelRb(data);
    return read ? makeList(groups) : nullptr;
}

// (snvalid name [flag]): T when the text is a valid symbol-table name; a vertical bar is
// refused with flag 0 (the default) and allowed with flag 1 but as the first or last
// character.
ValuePtr snvalid(Interpreter& in, const std::vector<ValuePtr>& args) {
    checkCount(args, 1, 2);
    const tstring& name = textArgument(args[0]);
    const bool bars = args.size() > 1 && integerArgument(args[1]) != 0;
    const bool valid = acdbSNValid(name.c_str(), bars ? 0 : 1) == RTNORM &&
                       (!bars || (name.front() != _T('|') && name.back() != _T('|')));
    return valid ? in.intern(_T("T")) : nullptr;
}

// (xdroom entity): the bytes of extended data the entity has room for; nil for a name of no
// live object.
ValuePtr xdroom(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 1, 1);
    AcDbObject* object = nullptr;
    if (!openNamed(args[0], object))
        return nullptr;
    resbuf* data = object->xData();
    object->close();
    const long used = extendedDataBytes(data);
    acutRelRb(data);
    return makeInt(int32_t(used < kExtendedDataRoom ? kExtendedDataRoom - used : 0));
}

// (xdsize list): the bytes the extended data of the list takes on an entity; the list holds
// the applications' parts, (("APP" groups...) ...), after the -3 marker or without it. An
// application not registered in the drawing is told and gives nil; braces (1002) that do not
// pair up fail, as groups that are no extended data do.
ValuePtr xdsize(Interpreter&, const std::vector<ValuePtr>& args) {
    checkCount(args, 1, 1);
    if (!isCons(args[0]))
        badArgumentType("listp", args[0]);
    ValuePtr parts = args[0];
    if (parts->car && parts->car->kind == Kind::Int && parts->car->integer == -3)
        parts = parts->cdr;
    hosted::ResbufList data;
    hosted::dxfGroups(makeList({cons(makeInt(hosted::kExtendedDataMarker), parts)}), data);
    int depth = 0;
    for (const resbuf* item = data.head; item; item = item->rbnext) {
        if (item->restype == kApplicationGroup) {
            resbuf* registered = acdbTblSearch(_T("APPID"), item->resval.rstring, 0);
            if (!registered) {
                ovrx_print(_T("Invalid application name in 1001 group\n"));
                return nullptr;
            }
            acutRelRb(registered);
            if (depth != 0)
                break;
        } else if (item->restype == kBraceGroup) {
            const bool opens = item->resval.rstring && tstring(item->resval.rstring) == _T("{");
            depth += opens ? 1 : -1;
            if (depth < 0)
                break;
        } else if (item->restype != hosted::kExtendedDataMarker &&
                   (item->restype < kTextGroup || item->restype > kLongGroup)) {
            fail(_T("bad argument value: group ") +
                 ov::os::fromDisk(std::to_string(item->restype)) + _T(" is no extended data"));
        }
    }
    if (depth != 0)
        fail(_T("bad argument value: the braces (1002) do not pair up"));
    return makeInt(int32_t(extendedDataBytes(data.head)));
}

const LispExtension dataFunctionsAdded([](Interpreter& in) {
    in.defineNative(_T("ENTUPD"), entupd);
    in.defineNative(_T("SSNAMEX"), ssnamex);
    in.defineNative(_T("NAMEDOBJDICT"), namedobjdict);
    in.defineNative(_T("DICTSEARCH"), dictsearch);
    in.defineNative(_T("SNVALID"), snvalid);
    in.defineNative(_T("XDROOM"), xdroom);
    in.defineNative(_T("XDSIZE"), xdsize);
});

} // namespace
