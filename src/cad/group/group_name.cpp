/* group_name.cpp - plant group names: the name types, the drawing and group codes in a
 * name, the per-drawing group-code counter, generated and prefixed names, the master-entity
 * and type tests (ov_group.h). */
#include <stdio.h>

#include <string>
#include <vector>

#include "db_database.h"
#include "db_entity.h"
#include "db_proc.h"
#include "group_internal.h"
#include "ov_dwgdata.h"
#include "ov_str.h"
#include "ov_xdata.h"

using namespace ovgroup;

namespace {

using Text = std::basic_string<TCHAR>;

// Tested before the current container prefix in ov_Group_getGroupNameType, so a name that begins
// with this one is classed as an old container.
const TCHAR kOldContainerPrefix[] = _T("OV_CN0_");
const TCHAR kAnnotationPrefix[] = _T("OV_ANNOT");
// ov_Group_prefixName rebuilds a name starting with *A: with the standard prefix these two
// characters become OV_X, with any other prefix they become that prefix, so *A12 turns into OV_X12
// or, with prefix P_, into P_12.
const TCHAR kAnonymousPrefix[] = _T("*A");
const TCHAR kAnonymousReplacement[] = _T("OV_X");
/* Characters of a name that the classification looks at. */
const size_t kClassifiedLength = OV_GROUP_NAME_MAX + 1;
/* Room of a group code with one more digit than the cache holds. */
const size_t kCodeSize = OV_GROUP_CODE_MAX + 2;

// Compares only as many characters as the prefix has, so an empty prefix matches every name and a
// shorter name fails at its terminator.
bool beginsWith(const TCHAR* name, const TCHAR* prefix, bool ignoreCase) {
    size_t length = _tcslen(prefix);
    return ignoreCase ? _tcsnicmp(name, prefix, length) == 0 : _tcsncmp(name, prefix, length) == 0;
}

/* The non-empty '_'-separated tokens of the first length characters of a name. */
std::vector<Text> tokens(const TCHAR* name, size_t length) {
    // Runs of '_' and leading or trailing '_' yield no empty tokens, and the scan stops at the
    // terminator or after length characters: A__B_ gives {A, B}.
    std::vector<Text> out;
    Text token;
    for (size_t i = 0; name[i] && i < length; ++i) {
        if (name[i] == _T('_')) {
            if (!token.empty())
                out.push_back(token);
            token.clear();
        } else {
            token += name[i];
        }
    }
    if (!token.empty())
        out.push_back(token);
    return out;
}

/* The token index of the drawing code of a name type, or -1. */
int dwgCodeToken(int type) {
    // Token 0 holds the prefix; plant names carry the drawing code at token 1 and the group code
    // at 2, container and annotation names at 2 and 3, and every other type has no readable codes.
    switch (type) {
    case OV_GROUP_NAME_PLANT:
        return 1;
    case OV_GROUP_NAME_CONTAINER:
    case OV_GROUP_NAME_ANNOTATION:
        return 2;
    default:
        return -1;
    }
}

/* The token at index (drawing code) or index + 1 (group code) into a static buffer. */
const TCHAR* codeToken(TCHAR (&out)[OV_GROUP_NAME_MAX + 1], const TCHAR* name, int offset) {
    // Null for a null name, a type without codes or too few tokens; otherwise out is overwritten,
    // so the answer lasts only until the next call sharing that buffer.
    if (!name)
        return nullptr;
    int index = dwgCodeToken(ov_Group_getGroupNameType(name));
    if (index < 0)
        return nullptr;
    std::vector<Text> parts = tokens(name, OV_GROUP_NAME_MAX);
    if (static_cast<size_t>(index + offset) >= parts.size())
        return nullptr;
    copyText(out, OV_GROUP_NAME_MAX + 1, parts[index + offset].c_str());
    return out;
}

/* A write of the drawing's identity record made with the drawing's undo recording off: the
 * identity code and the group-code counter stay whatever a user's undo takes back. */
template <typename Write> int withoutUndo(ov_CADDwgId* dwg, Write write) {
    ov_DwgData_disableUndoRecording(dwg, 1);
    const int done = write();
    ov_DwgData_disableUndoRecording(dwg, 0);
    return done;
}

/* The next code copied into a static buffer, as nextGroupCode answers it. */
TCHAR gNextCode[kCodeSize];
// These buffers have room for one digit more than a stored code, so an increment that grows a code
// past OV_GROUP_CODE_MAX digits still fits and is caught by its length.
TCHAR gScannedCode[kCodeSize];
TCHAR gCachedCode[kCodeSize];

} // namespace

// The order of the tests decides the class: prefix, old container, container, a second token of
// exactly 0 (old), annotation, then plant, which needs at least three tokens.
int ov_Group_getGroupNameType(const TCHAR* name) {
    if (!name || !beginsWith(name, OV_GROUP_PREFIX, true))
        return OV_GROUP_NAME_OTHER;
    if (beginsWith(name, kOldContainerPrefix, true))
        return OV_GROUP_NAME_OLD_CONTAINER;
    if (beginsWith(name, OV_GROUP_CONTAINER_PREFIX, true))
        return OV_GROUP_NAME_CONTAINER;
    std::vector<Text> parts = tokens(name, kClassifiedLength);
    if (parts.size() > 1 && parts[1] == _T("0"))
        return OV_GROUP_NAME_OLD;
    // Tokens are never empty, so back() is safe; an annotation name whose second token ends in 0,
    // such as OV_ANNOT0_..., is the old annotation kind.
    if (beginsWith(name, kAnnotationPrefix, true) && parts.size() > 1)
        return parts[1].back() == _T('0') ? OV_GROUP_NAME_OLD_ANNOTATION : OV_GROUP_NAME_ANNOTATION;
    return parts.size() > 2 ? OV_GROUP_NAME_PLANT : OV_GROUP_NAME_OTHER;
}

const TCHAR* ov_Group_getGroupCode(const TCHAR* name) {
    static TCHAR code[OV_GROUP_NAME_MAX + 1];
    return codeToken(code, name, 1);
}

const TCHAR* ov_Group_getDwgIdCode(const TCHAR* name) {
    static TCHAR code[OV_GROUP_NAME_MAX + 1];
    return codeToken(code, name, 0);
}

int ov_Group_isAVelkoGroupName(const TCHAR* name) {
    int type = ov_Group_getGroupNameType(name);
    // Relies on the numeric order of the name-type constants: every type from OLD through
    // CONTAINER counts, so reordering them changes the answer.
    return type >= OV_GROUP_NAME_OLD && type <= OV_GROUP_NAME_CONTAINER ? 1 : 0;
}

int ov_Group_isAContainerGroupName(const TCHAR* name) {
    // Case-sensitive, unlike ov_Group_getGroupNameType, so ov_cn0_x is an old container there but
    // not a container name here.
    return name && (beginsWith(name, OV_GROUP_CONTAINER_PREFIX, false) ||
                    beginsWith(name, kOldContainerPrefix, false))
               ? 1
               : 0;
}

TCHAR* ov_Group_prefixName(TCHAR* out, size_t size, const TCHAR* name, const TCHAR* prefix) {
    if (!out || size == 0)
        return out;
    // The result is capped at size - 1 and at OV_GROUP_NAME_MAX, but only when a prefix is given.
    size_t room = size - 1 < OV_GROUP_NAME_MAX ? size - 1 : OV_GROUP_NAME_MAX;
    Text result;
    if (!name) {
        result.clear();
    } else if (!prefix) {
        result = name;
    } else if (beginsWith(name, kAnonymousPrefix, true)) {
        result = _tcscmp(prefix, OV_GROUP_PREFIX) == 0 ? kAnonymousReplacement : prefix;
        result += name + _tcslen(kAnonymousPrefix);
    } else if (beginsWith(name, prefix, true)) {
        result = name;
    } else {
        result = Text(prefix) + name;
    }
    if (prefix && result.size() > room)
        result.resize(room);
    copyText(out, size, result.c_str());
    return out;
}

/* ---- the group-code counter ---- */

const TCHAR* ov_Group_getCachedGroupCode(ov_CADDwgId* dwg) {
    // Cleared first so a missing field or empty stored value answers null; the answer points into
    // a static buffer shared by every call.
    gCachedCode[0] = 0;
    ov_FldList* field =
        ov_DwgData_getFld(dwg, OV_DWGDATA_APP, OV_DWGDATA_DWGINFO, OV_GROUP_NEXT_CODE_FLD);
    if (field)
        ov_FldList_getChar(field, OV_GROUP_NEXT_CODE_FLD, gCachedCode, OV_GROUP_CODE_MAX + 1);
    ov_FldList_destroy(field);
    return gCachedCode[0] ? gCachedCode : nullptr;
}

int ov_Group_setCachedGroupCode(ov_CADDwgId* dwg, const TCHAR* code) {
    if (!code)
        return 0;
    return withoutUndo(dwg, [dwg, code] {
        return ov_DwgData_setFld(dwg, OV_DWGDATA_APP, OV_DWGDATA_DWGINFO, OV_GROUP_NEXT_CODE_FLD,
                                 OV_FLDTYPE_CHAR, code, 1, 0);
    });
}

const TCHAR* ov_Group_scanGroupCodes(void) {
    OV_GROUP_TRACE("ov_Group_scanGroupCodes");
    copyText(gScannedCode, kCodeSize, _T("0"));
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbDictionary* dict = nullptr;
    if (!db || db->getGroupDictionary(dict, AcDb::kForRead) != Acad::eOk)
        return gScannedCode;
    AcDbDictionaryIterator* it = dict->newIterator();
    dict->close();
    for (; !it->done(); it->next()) {
        const TCHAR* code = ov_Group_getGroupCode(it->name());
        // Skips names without a group code, codes too long for the counter and codes below the
        // best so far; each kept code is stored plus one, so codes 5 and 7 leave 8, one past the
        // highest. With no dictionary the answer stays 0.
        if (!code || _tcslen(code) > OV_GROUP_CODE_MAX || ov_Base36_compare(code, gScannedCode) < 0)
            continue;
        TCHAR next[kCodeSize];
        copyText(next, kCodeSize, code);
        if (ov_Base36_increment(next, 1))
            copyText(gScannedCode, kCodeSize, next);
    }
    delete it;
    return gScannedCode;
}

const TCHAR* ov_Group_nextGroupCode(void) {
    OV_GROUP_TRACE("ov_Group_nextGroupCode");
    const TCHAR* cached = ov_Group_getCachedGroupCode(nullptr);
    // The cached counter is preferred; the dictionary scan runs only when the drawing holds none.
    copyText(gNextCode, kCodeSize, cached ? cached : ov_Group_scanGroupCodes());
    if (!gNextCode[0])
        return nullptr;
    TCHAR successor[kCodeSize];
    copyText(successor, kCodeSize, gNextCode);
    // The code handed out is the current one and its successor becomes the cache: a cache of 7
    // answers 7 and stores 8. A successor longer than OV_GROUP_CODE_MAX or one that cannot be
    // stored makes the answer null.
    if (!ov_Base36_increment(successor, 1) || _tcslen(successor) > OV_GROUP_CODE_MAX ||
        ov_Group_setCachedGroupCode(nullptr, successor) != 1)
        gNextCode[0] = 0;
    return gNextCode[0] ? gNextCode : nullptr;
}

int ov_Group_getUniqueName(TCHAR* name, size_t size, const TCHAR* prefix) {
    OV_GROUP_TRACE("ov_Group_getUniqueName");
    if (!copyText(name, size, nullptr))
        return 0;
    const TCHAR* dwgCode = ov_DwgIdCode_get(nullptr);
    // A drawing without an identity code gets one added with undo recording off, and the code is
    // then read again.
    if (!dwgCode && withoutUndo(nullptr, [] { return ov_DwgIdCode_addToDrawing(nullptr, 1); }))
        dwgCode = ov_DwgIdCode_get(nullptr);
    if (!dwgCode)
        return 0;
    Text code = dwgCode; // the next call may reuse the static buffer
    const TCHAR* used = prefix ? prefix : OV_GROUP_PREFIX;
    size_t length = _tcslen(used);
    // A custom prefix is joined to the drawing code with '_' unless it already ends in one: PIPE,
    // drawing code D1 and group code 7 give PIPE_D1_7, as does PIPE_. The standard prefix is used
    // as it stands.
    bool separate =
        _tcsicmp(used, OV_GROUP_PREFIX) != 0 && length > 0 && used[length - 1] != _T('_');
    const TCHAR* groupCode = ov_Group_nextGroupCode();
    if (!groupCode)
        return 0;
    int written = _sntprintf(name, size, _T("%s%s%s_%s"), used, separate ? _T("_") : _T(""),
                             code.c_str(), groupCode);
    // A name that does not fit is emptied and refused; the group code drawn for it is not given
    // back to the counter.
    if (written < 0 || static_cast<size_t>(written) >= size) {
        name[0] = 0;
        return 0;
    }
    return 1;
}

/* ---- master entity and type tests ---- */

int ov_AcDbGroup_isAVelkoMasterEntity(const AcDbObject* object) {
    if (!object || !AcDbEntity::cast(object))
        return 0;
    ads_name name;
    // Only entities are tested; the answer is 1 just when the role field reads with result 1 and
    // matches the master role exactly, case included.
    if (!nameOf(name, object->objectId()))
        return 0;
    TCHAR role[OV_GROUP_HANDLE_MAX + 1];
    return ov_AcGroup_getCharFieldValFromEname(role, OV_GROUP_HANDLE_MAX, OV_GROUP_FLD_ROLE,
                                               name) == 1 &&
                   _tcscmp(role, OV_GROUP_ROLE_MASTER) == 0
               ? 1
               : 0;
}

int ov_Group_isTypeOf(const ov_GroupId* group, const TCHAR* type) {
    OV_GROUP_TRACE("ov_Group_isTypeOf");
    // When isNoType accepts the type every group passes unread; otherwise types compare ignoring
    // case.
    if (isNoType(type))
        return 1;
    TCHAR own[OV_GROUP_TYPE_MAX + 1];
    return ov_AcGroup_getType(own, OV_GROUP_TYPE_MAX + 1, group) && _tcsicmp(own, type) == 0 ? 1
                                                                                             : 0;
}
