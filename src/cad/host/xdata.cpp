/* xdata.cpp - one application's extended data on an entity as a field list: whole lists,
 * single fields and values, handle fields, and the same for object identifiers
 * (ov_xdata.h). */
#include "db_proc.h"
#include "fldchain.h"
#include "ov_cadsettings.h"
#include "ov_diag.h"
#include "ov_rb.h"
#include "ov_xdata.h"

namespace {

bool hasText(const TCHAR* text) {
    return text && *text;
}

/* The writer run on the entity's block (a new one when it has none) and the result set on
 * the entity; the entity is not touched when the writer fails. */
int writeList(const ads_name ent, ov_FldList* list, const TCHAR* app, int replace,
              const TCHAR* caller) {
    // Nothing is read or registered when the entity is null or nil, the list is null or the
    // application name is empty; these answer 0.
    if (!ent || acdbNameNil(ent) || !list || !hasText(app))
        return 0;
    resbuf* chain = ov_Xdata_getFromEnt(ent, app);
    // An entity with no block for the application gets a new chain headed by the application's
    // 1001 entry, after the name is registered in the drawing. When registration fails the chain
    // stays null and the answer is 0.
    if (!chain && acdbRegApp(app) == RTNORM)
        chain = ov_Rb_create(1001, app);
    // With replace set the block is written from the list alone. With it clear the list is merged
    // into the fields already there. Only an answer of exactly 1 counts as success.
    int done = chain && ov_XData_fromFldList(chain, list, replace) == 1 ? 1 : 0;
    if (done && !ov_Xdata_setFromEnt(ent, chain)) {
        OV_DIAG(1, OV_DIAG_MSG, _T("Error '%i' returned from ov_Xdata_setFromEnt in %s."),
                ov_Diag_acadErrorNo(), caller);
        done = 0;
    }
    // The chain is released whether or not the entity was written.
    ov_ResBuf_release(chain);
    return done;
}

/* Reading registers no application: a drawing that does not know the name holds no data of it,
 * and a question leaves the drawing as it was. */
ov_FldList* readList(const ads_name ent, ov_FldList* templ, const TCHAR* app) {
    if (!ent || acdbNameNil(ent) || !hasText(app))
        return nullptr;
    resbuf* chain = ov_Xdata_getFromEnt(ent, app);
    if (!chain)
        return nullptr;
    ov_FldList* list = nullptr;
    if (templ) {
        // With a template, the leading application entry is skipped and the fields are filled in
        // place. The result is the caller's own template, not a new list.
        ov_XData_updateFldList(chain->rbnext, templ);
        list = templ;
    } else {
        // Without a template a new list is built from the chain, and the caller must destroy it.
        list = ov_XData_toFldList(chain, app);
    }
    ov_ResBuf_release(chain);
    return list;
}

} // namespace

int ov_XData_initFldList(const ads_name ent, ov_FldList* list, const TCHAR* app) {
    // Replace mode: after this the block holds only the list's fields.
    return writeList(ent, list, app, 1, _T("ov_XData_initFldList"));
}

int ov_XData_modFldList(const ads_name ent, ov_FldList* list, const TCHAR* app) {
    // Merge mode: fields not in the list keep their values.
    return writeList(ent, list, app, 0, _T("ov_XData_modFldList"));
}

int ov_XData_setFldList(const ads_name ent, ov_FldList* list, const TCHAR* app, int clear) {
    return writeList(ent, list, app, clear ? 1 : 0, _T("ov_XData_setFldList"));
}

ov_FldList* ov_XData_getFldList(const ads_name ent, ov_FldList* templ, const TCHAR* app) {
    return readList(ent, templ, app);
}

ov_FldList* ov_XData_getFldListAlways(const ads_name ent, ov_FldList* templ, const TCHAR* app) {
    // The entity is opened with its erased ones included, so no erase toggle is needed.
    return readList(ent, templ, app);
}

int ov_XData_deleteFldList(const ads_name ent, const TCHAR* app) {
    // An empty application name, or an entity without that application's data, answers 0.
    resbuf* chain = hasText(app) ? ov_Xdata_getFromEnt(ent, app) : nullptr;
    if (!chain)
        return 0;
    // Only the head application entry is kept. Setting that bare entry removes the application's
    // data from the entity, as the host's setXData does.
    ov_ResBuf_release(chain->rbnext);
    chain->rbnext = nullptr;
    int done = ov_Xdata_setFromEnt(ent, chain);
    ov_ResBuf_release(chain);
    return done;
}

ov_FldList* ov_XData_getFld(const ads_name ent, const TCHAR* fld, const TCHAR* app) {
    // A null or empty field name answers the whole field list instead of one field.
    if (!hasText(fld))
        return ov_XData_getFldList(ent, nullptr, app);
    // The template holds one field named fld whose type is left for the read to fill in.
    ov_FldList* templ = ov_FldList_create(nullptr);
    if (!templ || ov_FldList_appUnknown(templ, fld) != OV_FLD_DONE) {
        ov_FldList_destroy(templ);
        return nullptr;
    }
    // A field absent from the data leaves the template empty, so the answer is null, not an empty
    // list.
    if (!ov_XData_getFldList(ent, templ, app) || ov_FldList_count(templ) == 0) {
        ov_FldList_destroy(templ);
        return nullptr;
    }
    // The caller owns and must destroy the returned list.
    return templ;
}

int ov_XData_setFld(const ads_name ent, int type, const void* value, const TCHAR* fld,
                    const TCHAR* app, int replace, int unique) {
    if (!type || !value || !hasText(fld))
        return 0;
    bool present = false;
    // With replace, the current values are not read and the field is built from the new value
    // alone. Otherwise the field's current values are passed in. present is set when the value is
    // already there.
    ov_FldList* field = ovcad::fieldWithValue(replace ? nullptr : ov_XData_getFld(ent, fld, app),
                                              fld, type, value, replace, unique, &present);
    // A value already present answers 1 without writing. Otherwise the write merges, so other
    // fields of the block stay as they were.
    int done = field && (present || ov_XData_setFldList(ent, field, app, 0) == 1) ? 1 : 0;
    ov_FldList_destroy(field);
    return done;
}

int ov_XData_deleteFld(const ads_name ent, const TCHAR* fld, const TCHAR* app) {
    ov_FldList* list = ov_XData_getFldList(ent, nullptr, app);
    // No data, an empty name or an absent field answers 1, because there is nothing left to
    // delete.
    if (!list || !hasText(fld) || !ov_FldList_find(list, fld)) {
        ov_FldList_destroy(list);
        return 1;
    }
    ov_FldList_delFld(list, fld);
    // The block is rewritten in replace mode from the reduced list. A merge would leave the
    // deleted field in place.
    int done = ov_XData_initFldList(ent, list, app);
    ov_FldList_destroy(list);
    return done;
}

int ov_XData_deleteFldValue(const ads_name ent, int type, const void* value, const TCHAR* fld,
                            const TCHAR* app, int all) {
    if (!type || !value || !hasText(fld))
        return 0;
    ov_FldList* current = ov_XData_getFld(ent, fld, app);
    bool removed = false;
    ov_FldList* rest =
        current ? ovcad::fieldWithoutValue(current, fld, type, value, all, &removed) : nullptr;
    int done = 0;
    // When nothing was removed (the field or value is absent) the answer is 0, unlike
    // ov_XData_deleteFld, which answers 1 when there is nothing to delete.
    if (removed)
        done = ov_FldList_count(rest) == 0 ? ov_XData_deleteFld(ent, fld, app)
                                           : ov_XData_setFldList(ent, rest, app, 0);
    ov_FldList_destroy(rest);
    ov_FldList_destroy(current);
    return done;
}

int ov_XData_setHandle(const ads_name ent, const TCHAR* handle, const TCHAR* fld, const TCHAR* app,
                       int replace) {
    // Handle fields are always written with unique set to 1.
    return ov_XData_setFld(ent, OV_FLDTYPE_HANDLE, handle, fld, app, replace, 1);
}

ov_FldList* ov_XData_getHandle(const ads_name ent, const TCHAR* fld, const TCHAR* app) {
    return ov_XData_getFld(ent, fld, app);
}

int ov_XData_deleteHandle(const ads_name ent, const TCHAR* handle, const TCHAR* fld,
                          const TCHAR* app) {
    // all is 0, so not every occurrence of the handle is removed.
    return ov_XData_deleteFldValue(ent, OV_FLDTYPE_HANDLE, handle, fld, app, 0);
}

/* ---- object identifiers: their first member is the entity name ---- */

namespace {

// A null identifier gives a null name, which the entity functions above treat as no entity.
const intptr_t* nameOf(const ov_CADObjId* obj) {
    return obj ? obj->entityName : nullptr;
}

} // namespace

int ov_XData_objInitFldList(const ov_CADObjId* obj, ov_FldList* list, const TCHAR* app) {
    return ov_XData_initFldList(nameOf(obj), list, app);
}

int ov_XData_objModFldList(const ov_CADObjId* obj, ov_FldList* list, const TCHAR* app) {
    return ov_XData_modFldList(nameOf(obj), list, app);
}

int ov_XData_objSetFldList(const ov_CADObjId* obj, ov_FldList* list, const TCHAR* app, int clear) {
    return ov_XData_setFldList(nameOf(obj), list, app, clear);
}

ov_FldList* ov_XData_objGetFldList(const ov_CADObjId* obj, ov_FldList* templ, const TCHAR* app) {
    return ov_XData_getFldList(nameOf(obj), templ, app);
}

int ov_XData_objDeleteFldList(const ov_CADObjId* obj, const TCHAR* app) {
    return ov_XData_deleteFldList(nameOf(obj), app);
}

int ov_XData_objSetFld(const ov_CADObjId* obj, int type, const void* value, const TCHAR* fld,
                       const TCHAR* app, int replace, int unique) {
    return ov_XData_setFld(nameOf(obj), type, value, fld, app, replace, unique);
}

ov_FldList* ov_XData_objGetFld(const ov_CADObjId* obj, const TCHAR* fld, const TCHAR* app) {
    return ov_XData_getFld(nameOf(obj), fld, app);
}

int ov_XData_objDeleteFld(const ov_CADObjId* obj, const TCHAR* fld, const TCHAR* app) {
    return ov_XData_deleteFld(nameOf(obj), fld, app);
}

int ov_XData_objDeleteFldValue(const ov_CADObjId* obj, int type, const void* value,
                               const TCHAR* fld, const TCHAR* app, int all) {
    return ov_XData_deleteFldValue(nameOf(obj), type, value, fld, app, all);
}

int ov_XData_objSetHandle(const ov_CADObjId* obj, const TCHAR* handle, const TCHAR* fld,
                          const TCHAR* app, int replace) {
    return ov_XData_setHandle(nameOf(obj), handle, fld, app, replace);
}

ov_FldList* ov_XData_objGetHandle(const ov_CADObjId* obj, const TCHAR* fld, const TCHAR* app) {
    return ov_XData_getHandle(nameOf(obj), fld, app);
}

int ov_XData_objDeleteHandle(const ov_CADObjId* obj, const TCHAR* handle, const TCHAR* fld,
                             const TCHAR* app) {
    return ov_XData_deleteHandle(nameOf(obj), handle, fld, app);
}
