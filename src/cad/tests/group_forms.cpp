/* group_forms.cpp - the test application's forms over the group engine (group_forms.h). */
#include "group_forms.h"

#include <string>

#include "lisp_app.h"
#include "ov_cadselset.h"
#include "ov_error.h"
#include "ov_group.h"
#include "ov_groupitem.h"
#include "ov_rb.h"

namespace {

/* Characters of a full path. */
const int kPathSize = 520;

/* A text argument; "" stands for none (null). */
bool nextText(TCHAR (&text)[OV_GROUP_TYPE_MAX + 1], const TCHAR*& out, resbuf** cursor) {
    if (!ov_Rb_getNextString(text, OV_GROUP_TYPE_MAX, cursor, nullptr, 0))
        return false;
    out = text[0] ? text : nullptr;
    return true;
}

/* The group named by the next argument, or null. */
ov_GroupId* nextGroup(resbuf** cursor) {
    TCHAR name[OV_GROUP_TYPE_MAX + 1];
    const TCHAR* given = nullptr;
    return nextText(name, given, cursor) && given ? ov_Group_getId(given) : nullptr;
}

/* Answers the group's name, or nil. */
void returnName(const ov_GroupId* group) {
    TCHAR name[OV_GROUP_NAME_MAX + 1];
    if (group && ov_Group_getName(name, OV_GROUP_NAME_MAX + 1, group) == 1)
        acedRetStr(name);
    else
        acedRetNil();
}

void returnTruth(bool truth) {
    if (truth)
        acedRetT();
    else
        acedRetNil();
}

} // namespace

int groupCreate() {
    resbuf* cursor = acedGetArgs();
    TCHAR type[OV_GROUP_TYPE_MAX + 1], name[OV_GROUP_TYPE_MAX + 1], sub[OV_GROUP_TYPE_MAX + 1];
    const TCHAR *typeText = nullptr, *nameText = nullptr, *subText = nullptr;
    ov_CADObjId master = {{0, 0}, nullptr, OV_CADOBJID_FROM_NAME};
    ads_name set = {0, 0};
    int missing = 0;
    if (!nextText(type, typeText, &cursor) || !nextText(name, nameText, &cursor) ||
        !nextText(sub, subText, &cursor)) {
        acedRetNil();
        return RSRSLT;
    }
    ov_GroupId* parent = nextGroup(&cursor);
    if (!ov_Rb_getNextADSName(master.entityName, &cursor, nullptr, 0) ||
        !ov_Rb_getNextSelSet(set, &cursor, &missing, 1)) {
        ov_Group_destroyId(parent);
        acedRetNil();
        return RSRSLT;
    }
    ov_CADSelSet selection = {{set[0], set[1]}};
    ov_GroupId* group = ov_Group_createFromSelSet(typeText, nameText, subText, &master,
                                                  missing ? nullptr : &selection, parent);
    returnName(group);
    ov_Group_destroyId(group);
    ov_Group_destroyId(parent);
    return RSRSLT;
}

int groupAdd() {
    resbuf* cursor = acedGetArgs();
    ov_GroupId* group = nextGroup(&cursor);
    ov_CADObjId entity = {{0, 0}, nullptr, OV_CADOBJID_FROM_NAME};
    TCHAR sub[OV_GROUP_TYPE_MAX + 1];
    const TCHAR* subText = nullptr;
    bool read = group && ov_Rb_getNextADSName(entity.entityName, &cursor, nullptr, 0) &&
                nextText(sub, subText, &cursor);
    returnTruth(read && ov_Group_add(group, &entity, subText) == 1);
    ov_Group_destroyId(group);
    return RSRSLT;
}

int groupSetMaster() {
    resbuf* cursor = acedGetArgs();
    ov_GroupId* group = nextGroup(&cursor);
    ov_CADObjId entity = {{0, 0}, nullptr, OV_CADOBJID_FROM_NAME};
    bool read = group && ov_Rb_getNextADSName(entity.entityName, &cursor, nullptr, 0);
    returnTruth(read && ov_Group_setMasterObject(group, &entity) == 1);
    ov_Group_destroyId(group);
    return RSRSLT;
}

int groupDelete() {
    resbuf* cursor = acedGetArgs();
    ov_GroupId* group = nextGroup(&cursor);
    short withMaster = 0, withMembers = 0;
    if (!group || !ov_Rb_getNextInt(&withMaster, &cursor, nullptr, 0) ||
        !ov_Rb_getNextInt(&withMembers, &cursor, nullptr, 0)) {
        ov_Group_destroyId(group);
        acedRetNil();
        return RSRSLT;
    }
    // The call frees the identifier of a valid group.
    bool valid = ov_Group_isValid(group);
    acedRetInt(ov_Group_delete(group, withMaster, withMembers));
    if (!valid)
        ov_Group_destroyId(group);
    return RSRSLT;
}

int groupOf() {
    resbuf* cursor = acedGetArgs();
    ov_CADObjId entity = {{0, 0}, nullptr, OV_CADOBJID_FROM_NAME};
    short toRoot = 0;
    if (!ov_Rb_getNextADSName(entity.entityName, &cursor, nullptr, 0) ||
        !ov_Rb_getNextInt(&toRoot, &cursor, nullptr, 0)) {
        acedRetNil();
        return RSRSLT;
    }
    ov_GroupId* group = ov_Group_getFromMember(&entity, toRoot);
    returnName(group);
    ov_Group_destroyId(group);
    return RSRSLT;
}

int groupFind() {
    resbuf* cursor = acedGetArgs();
    ov_GroupId* group = nextGroup(&cursor);
    TCHAR path[kPathSize];
    if (group && ov_Group_getDrawingName(path, kPathSize, group) == 1)
        acedRetStr(path);
    else
        acedRetNil();
    ov_Group_destroyId(group);
    return RSRSLT;
}

int groupErrors() {
    ov_Error_outputAll(OV_ERROR_OUT_CMDLINE);
    ov_Error_clearAll();
    acedRetT();
    return RSRSLT;
}

int groupZoom() {
    resbuf* cursor = acedGetArgs();
    ov_GroupId* group = nextGroup(&cursor);
    short flag = 0;
    double factor = 0.0;
    if (!ov_Rb_getNextInt(&flag, &cursor, nullptr, 0) ||
        !ov_Rb_getNextReal(&factor, &cursor, nullptr, 0))
        acedRetNil();
    else
        acedRetInt(ov_Group_zoom(group, flag, factor));
    ov_Group_destroyId(group);
    return RSRSLT;
}

int groupExtents() {
    resbuf* cursor = acedGetArgs();
    ov_GroupId* group = nextGroup(&cursor);
    short ucs = 0;
    ads_point low = {0, 0, 0}, high = {0, 0, 0};
    if (ov_Rb_getNextInt(&ucs, &cursor, nullptr, 0) &&
        ov_Group_getExtents(low, high, group, ucs) == 1) {
        resbuf* list = acutBuildList(RT3DPOINT, low, RT3DPOINT, high, 0);
        acedRetList(list);
        acutRelRb(list);
    } else {
        acedRetNil();
    }
    ov_Group_destroyId(group);
    return RSRSLT;
}

int groupRename() {
    ov_StrList* names = ov_StrList_create(nullptr);
    for (resbuf* arg = acedGetArgs(); arg; arg = arg->rbnext)
        if (arg->restype == RTSTR)
            ov_StrList_insEnd(names, arg->resval.rstring);
    ov_GroupNameMapping* mapping = ov_Group_updateNames(names);
    ov_StrList_destroy(names);
    std::basic_string<TCHAR> renames;
    for (int n = 0; mapping && n < ov_LnkList_length(mapping); ++n) {
        auto* node = static_cast<ov_GroupNameMapNode*>(ov_LnkList_getNth(mapping, n));
        renames += std::basic_string<TCHAR>(renames.empty() ? _T("") : _T(" ")) + node->oldName +
                   _T("=") + node->newName;
    }
    if (mapping)
        acedRetStr(renames.c_str());
    else
        acedRetNil();
    ov_GroupNameMapping_destroy(mapping);
    return RSRSLT;
}

int groupItems() {
    resbuf* cursor = acedGetArgs();
    TCHAR drawing[OV_GROUP_TYPE_MAX + 1];
    const TCHAR* drawingText = nullptr;
    ov_GroupItemList* list =
        nextText(drawing, drawingText, &cursor)
            ? ov_GroupItemList_getFromDwg(1, 1, drawingText, nullptr, nullptr, nullptr, nullptr)
            : nullptr;
    std::vector<std::basic_string<TCHAR>> texts;
    for (int n = 0; list && ov_LnkList_getNth(list, n); ++n) {
        auto* node = static_cast<ov_GroupItemSelNode*>(ov_LnkList_getNth(list, n));
        const TCHAR* file = node->drawing;
        for (const TCHAR* c = node->drawing; *c; ++c)
            if (*c == _T('\\') || *c == _T('/'))
                file = c + 1;
        std::basic_string<TCHAR> text = std::basic_string<TCHAR>(file) + _T(":");
        for (ov_StrList* kind : {node->groups, node->handles}) {
            for (int i = 0; kind && ov_LnkList_getNth(kind, i); ++i)
                text += std::basic_string<TCHAR>(_T(" ")) +
                        static_cast<ov_StrListNode*>(ov_LnkList_getNth(kind, i))->text;
            text += kind == node->groups ? _T(" /") : _T("");
        }
        texts.push_back(text);
    }
    ov_GroupItemList_destroy(list);
    returnTexts(texts);
    return RSRSLT;
}

void returnTexts(const std::vector<std::basic_string<TCHAR>>& texts) {
    resbuf head{}, *tail = &head;
    for (const std::basic_string<TCHAR>& text : texts) {
        tail->rbnext = acutBuildList(RTSTR, text.c_str(), 0);
        tail = tail->rbnext;
    }
    if (head.rbnext) {
        acedRetList(head.rbnext);
        acutRelRb(head.rbnext);
    } else {
        acedRetNil();
    }
}
