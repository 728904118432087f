/* test_forms.cpp - the test application's own Lisp forms: they reach the library's
 * result-buffer and field-list operations that have no Lisp form of their own. */
#include "db_proc.h"
#include "lisp_app.h"
#include "lisp_forms.h"
#include "ov_fld.h"
#include "ov_mem.h"
#include "ov_rb.h"
#include "ov_rbfld.h"
#include "group_forms.h"
#include "xref_forms.h"
#include "hostcmds_forms.h"
#include "props_forms.h"

namespace {

/* (ovt_fldlist_echo fields) -> the field list read from Lisp form, written back. */
int fieldListEcho() {
    resbuf* cursor = acedGetArgs();
    ov_FldList* list = nullptr;
    if (!ov_Rb_getNextFldList(&list, &cursor, nullptr, 0)) {
        acedRetNil();
        return RSRSLT;
    }
    ov_FldList_returnList(list);
    ov_FldList_destroy(list);
    return RSRSLT;
}

/* (ovt_fldlist_xdata fields) -> the field list written in xdata form (printed on the command
 * line), read back from that form and answered in Lisp form; nil when a conversion fails. */
int fieldListThroughXdata() {
    resbuf* cursor = acedGetArgs();
    ov_FldList* list = nullptr;
    if (!ov_Rb_getNextFldList(&list, &cursor, nullptr, 0)) {
        acedRetNil();
        return RSRSLT;
    }
    resbuf* xdata = nullptr;
    bool written = true;
    for (ov_FldList_start(list); written && !ov_FldList_eol(list); ov_FldList_next(list))
        written = ov_Rb_convertFldListToRb(&xdata, list, 1, 1, 1, 1) == 1;
    ov_FldList_destroy(list);
    ov_FldList* back = nullptr;
    resbuf* reading = xdata;
    if (written) {
        ov_Rb_printList(xdata);
        written = ov_Rb_convertRbToFldList(&back, &reading, 1) == 1;
    }
    ov_ResBuf_release(xdata);
    if (written)
        ov_FldList_returnList(back);
    else
        acedRetNil();
    ov_FldList_destroy(back);
    return RSRSLT;
}

/* (ovt_xdata_print entity) -> T after printing the entity's extended data of every
 * application; nil for a name that names no entity. */
int printExtendedData() {
    resbuf* cursor = acedGetArgs();
    ads_name name;
    resbuf* data = nullptr;
    resbuf* everyApplication = ov_Rb_create(RTSTR, _T("*"));
    if (ov_Rb_getNextADSName(name, &cursor, nullptr, 0) && everyApplication)
        data = acdbEntGetX(name, everyApplication);
    ov_ResBuf_release(everyApplication);
    resbuf* marker = ov_Rb_entitem(data, -3);
    ov_Rb_printList(marker);
    if (data)
        acedRetT();
    else
        acedRetNil();
    ov_ResBuf_release(data);
    return RSRSLT;
}

/* (ovt_string text) -> the text read into a buffer of the standard size. */
int readString() {
    resbuf* cursor = acedGetArgs();
    TCHAR text[OV_RB_STRING_SIZE];
    if (ov_Rb_getNextString(text, 0, &cursor, nullptr, 0))
        acedRetStr(text);
    else
        acedRetNil();
    return RSRSLT;
}

/* (ovt_handle entity-or-handle) -> the handle read. */
int readHandle() {
    resbuf* cursor = acedGetArgs();
    TCHAR handle[OV_RB_HANDLE_SIZE];
    if (ov_Rb_getNextHandle(handle, &cursor, nullptr, 0))
        acedRetStr(handle);
    else
        acedRetNil();
    return RSRSLT;
}

/* (ovt_point point-or-numbers) -> the point read. */
int readPoint() {
    resbuf* cursor = acedGetArgs();
    double xyz[3];
    if (ov_Rb_getNextPoint(xyz, &cursor, nullptr, 0))
        acedRetPoint(xyz);
    else
        acedRetNil();
    return RSRSLT;
}

/* (ovt_int value) -> the 16-bit integer read. */
int readInt() {
    resbuf* cursor = acedGetArgs();
    short value = 0;
    if (ov_Rb_getNextInt(&value, &cursor, nullptr, 0))
        acedRetInt(value);
    else
        acedRetNil();
    return RSRSLT;
}

} // namespace

const CadLispForm kTestForms[] = {
    {_T("ovt_fldlist_echo"), fieldListEcho},
    {_T("ovt_fldlist_xdata"), fieldListThroughXdata},
    {_T("ovt_xdata_print"), printExtendedData},
    {_T("ovt_string"), readString},
    {_T("ovt_handle"), readHandle},
    {_T("ovt_point"), readPoint},
    {_T("ovt_int"), readInt},
    // Entity properties, layers, marker blocks, selection sets and prompts.
    {_T("ovt_layer_setcolor"), layerSetColour},
    {_T("ovt_master_block"), masterBlock},
    {_T("ovt_mark"), markPosition},
    {_T("ovt_unmark"), unmarkPosition},
    {_T("ovt_print"), printText},
    {_T("ovt_select"), selectInteractive},
    {_T("ovt_hlr"), setHiddenMark},
    {_T("ovt_snap"), snapPoint},
    // Host commands, drawing files, the host window and the product's menus.
    {_T("ovt_cmd"), hostCommand},
    {_T("ovt_dwg_create"), drawingCreate},
    {_T("ovt_dwg_delete"), drawingDelete},
    {_T("ovt_window_title"), windowTitle},
    {_T("ovt_menus_load"), menusLoad},
    {_T("ovt_menu_caption"), menuCaption},
    {_T("ovt_insert"), insertDrawing},
    {_T("ovt_dxf_to_dwg"), dxfToDwg},
    // Plant groups.
    {_T("ovt_group_errors"), groupErrors},
    {_T("ovt_group_zoom"), groupZoom},
    {_T("ovt_group_extents"), groupExtents},
    {_T("ovt_group_rename"), groupRename},
    {_T("ovt_group_items"), groupItems},
    // Attached drawings.
    {_T("ovt_xref_attach"), xrefAttach},
    {_T("ovt_xref_list"), xrefList},
    {_T("ovt_xref_detach"), xrefDetach},
    {_T("ovt_xref_update"), xrefUpdate},
    {_T("ovt_xref_resolve"), xrefResolve},
    {_T("ovt_xref_setpath"), xrefSetPath},
    {_T("ovt_xref_purge"), xrefPurge},
    {_T("ovt_xref_grouppath"), xrefGroupPath},
};

const std::size_t kTestFormCount = sizeof kTestForms / sizeof kTestForms[0];
