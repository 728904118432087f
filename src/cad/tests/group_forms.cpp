/* group_forms.cpp - the test application's forms over the group engine (group_forms.h). */
#include "group_forms.h"

#include <string>

#include "lisp_app.h"
#include "ov_error.h"
#include "ov_group.h"
#include "ov_groupitem.h"
#include "ov_rb.h"

namespace {

/* A text argument; "" stands for none (null). */
bool nextText(TCHAR (&text)[OV_GROUP_TYPE_MAX + 1], const TCHAR*& out, resbuf** cursor) {
    // Reads at most OV_GROUP_TYPE_MAX characters into a buffer one longer, leaving room for the
    // terminator; false when the next argument is no string.
    if (!ov_Rb_getNextString(text, OV_GROUP_TYPE_MAX, cursor, nullptr, 0))
        return false;
    // An empty string comes back as null, so callers can pass "" from Lisp to mean no value.
    out = text[0] ? text : nullptr;
    return true;
}

/* The group named by the next argument, or null. */
ov_GroupId* nextGroup(resbuf** cursor) {
    TCHAR name[OV_GROUP_TYPE_MAX + 1];
    const TCHAR* given = nullptr;
    // A missing or empty name gives a null group without calling ov_Group_getId.
    return nextText(name, given, cursor) && given ? ov_Group_getId(given) : nullptr;
}

} // namespace

int groupErrors() {
    // Prints every queued error to the command line and then clears the queue, so a second call
    // prints only errors raised since.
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
    // The integer flag must come before the real factor; if either is missing the form returns
    // nil, but the group is still destroyed below.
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
        // Returns the two corners as a two-point list, low first; the built chain is released
        // after acedRetList hands it to Lisp.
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
    // Only string arguments are collected; arguments of any other type are skipped.
    for (resbuf* arg = acedGetArgs(); arg; arg = arg->rbnext)
        if (arg->restype == RTSTR)
            ov_StrList_insEnd(names, arg->resval.rstring);
    ov_GroupNameMapping* mapping = ov_Group_updateNames(names);
    ov_StrList_destroy(names);
    std::basic_string<TCHAR> renames;
    // Builds "old=new" pairs joined by spaces, e.g. "A=B C=D"; a mapping with no nodes returns ""
    // rather than nil.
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
        // Keeps only the text after the last backslash or slash, so "C:\dwg\a.dwg" becomes
        // "a.dwg".
        for (const TCHAR* c = node->drawing; *c; ++c)
            if (*c == _T('\\') || *c == _T('/'))
                file = c + 1;
        std::basic_string<TCHAR> text = std::basic_string<TCHAR>(file) + _T(":");
        // Groups come first and are closed by " /", then handles, giving e.g. "a.dwg: G1 G2 / H1".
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
    // A zeroed sentinel on the stack lets each one-string chain be linked on without a
    // first-element case; only head.rbnext onward is returned and released, and no texts gives
    // nil.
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
