/* xdata_chain.cpp - extended data as chains: taken from and set on entities, cut down to one
 * application, searched, written from and read into field lists (ov_xdata.h). */
#include "db_proc.h"
#include "fldchain.h"
#include "ov_diag.h"
#include "ov_rb.h"
#include "ov_xdata.h"
#include "rb_internal.h"

namespace {

/* Code of the marker in front of an entity-get chain's extended data, and of an
 * application's entry. */
const int kXdataMarker = -3;
// Besides heading a block, a 1001 entry is where the block before it ends when a chain is cut down
// to one application.
const int kXdataAppCode = 1001;

/* The entity open (erased ones included), or null. */
AcDbObject* openEntity(const ads_name ent, AcDb::OpenMode mode) {
    AcDbObjectId id;
    AcDbObject* object = nullptr;
    // The final true also opens erased entities.
    if (!ent || acdbNameNil(ent) || acdbGetObjectId(id, ent) != Acad::eOk ||
        acdbOpenAcDbObject(object, id, mode, true) != Acad::eOk)
        return nullptr;
    return object;
}

bool isApplication(const resbuf* item, const TCHAR* app) {
    // Application names are compared without regard to case.
    return item->restype == kXdataAppCode && _tcsicmp(ovcad::textOf(item), app) == 0;
}

} // namespace

resbuf* ov_Xdata_getFromEnt(const ads_name ent, const TCHAR* app) {
    AcDbObject* object = openEntity(ent, AcDb::kForRead);
    if (!object)
        return nullptr;
    // An empty or null name asks the host for every application's data. The caller must release
    // the chain.
    resbuf* chain = object->xData(app && *app ? app : nullptr);
    object->close();
    return chain;
}

int ov_Xdata_setFromEnt(const ads_name ent, const resbuf* chain) {
    // The chain must begin with an application entry; any other chain answers 0 without opening
    // the entity.
    if (!chain || chain->restype != kXdataAppCode)
        return 0;
    AcDbObject* object = openEntity(ent, AcDb::kForWrite);
    if (!object)
        return 0;
    Acad::ErrorStatus status = object->setXData(chain);
    object->close();
    if (status != Acad::eOk)
        OV_DIAG(1, OV_DIAG_MSG, _T("setXData answered status %d."), static_cast<int>(status));
    return status == Acad::eOk ? 1 : 0;
}

int ov_XData_getAppXData(resbuf** chain, const TCHAR* app) {
    // A null or empty chain answers 1 and is left as it is.
    if (!chain || !*chain)
        return 1;
    // Everything up to and including the marker goes.
    resbuf* marker = *chain;
    while (marker && marker->restype != kXdataMarker)
        marker = marker->rbnext;
    // Example: [-1][0][-3][1001 A][1000 x][1001 B][1070 5] with app "B" ends as [1001 B][1070 5].
    // The entity part and A's block are released.
    resbuf* xdata = marker ? marker->rbnext : nullptr;
    if (marker)
        marker->rbnext = nullptr;
    ov_ResBuf_release(*chain);
    *chain = xdata;
    // A null app keeps every application's data.
    if (!app)
        return 1;
    resbuf* before = nullptr;
    resbuf* entry = xdata;
    while (entry && !isApplication(entry, app)) {
        before = entry;
        entry = entry->rbnext;
    }
    // An absent application frees the whole chain and answers 0 with *chain null.
    if (!entry) {
        ov_ResBuf_release(xdata);
        *chain = nullptr;
        return 0;
    }
    if (before) {
        before->rbnext = nullptr;
        ov_ResBuf_release(xdata);
    }
    resbuf* end = entry;
    while (end->rbnext && end->rbnext->restype != kXdataAppCode)
        end = end->rbnext;
    ov_ResBuf_release(end->rbnext);
    end->rbnext = nullptr;
    *chain = entry;
    return 1;
}

resbuf* ov_XData_getPointer(resbuf* chain, const TCHAR* app, int create) {
    if (!chain || !app)
        return nullptr;
    // Only entries after the marker are searched, so entity-part entries never match.
    resbuf* marker = ov_Rb_entitem(chain, kXdataMarker);
    for (resbuf* item = marker ? marker->rbnext : nullptr; item; item = item->rbnext)
        if (isApplication(item, app))
            return item;
    // When creating, the application is registered first; if that fails the answer is null.
    if (!create || acdbRegApp(app) != RTNORM)
        return nullptr;
    resbuf* last = ov_Rb_getLast(chain);
    // The marker is appended only when the chain has none.
    if (!marker && !ov_Rb_insEnd(&last, kXdataMarker, nullptr))
        return nullptr;
    if (!ov_Rb_insEnd(&last, kXdataAppCode, app))
        return nullptr;
    // The answer is the newly appended application entry.
    return ov_Rb_getLast(last);
}

int ov_Xdata_findField(resbuf** nameBuffer, const TCHAR* fld, resbuf* chain) {
    if (!nameBuffer || !fld)
        return 0;
    for (resbuf* item = chain; item; item = item->rbnext) {
        resbuf* name = ovcad::fieldNameAt(item);
        if (name && _tcsicmp(ovcad::textOf(name), fld) == 0) {
            *nameBuffer = name;
            return 1;
        }
    }
    return 0;
}

int ov_XData_fromFldList(resbuf* chain, ov_FldList* list, int replace) {
    if (!chain || !list)
        return 0;
    if (replace) {
        // In replace mode everything after the head entry is dropped before the fields are
        // written.
        ov_ResBuf_release(chain->rbnext);
        chain->rbnext = nullptr;
    }
    return ovcad::writeFields(chain, list);
}

ov_FldList* ov_XData_toFldList(resbuf* chain, const TCHAR* app) {
    resbuf* entry = chain;
    // A null app never matches, so the answer is null.
    while (entry && !(app && isApplication(entry, app)))
        entry = entry->rbnext;
    return entry ? ovcad::readFields(entry->rbnext) : nullptr;
}

int ov_XData_updateFldList(resbuf* chain, ov_FldList* templ) {
    // The answer is always 1, whatever the read did.
    ovcad::readTemplate(chain, templ, _T("ov_XData_updateFldList"));
    return 1;
}
