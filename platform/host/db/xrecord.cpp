/* xrecord.cpp - extension records: result-buffer chains kept in a dictionary. */
#include "db_dictionary.h"
#include "db_dxffiler.h"
#include "db_filer.h"
#include "db_internal.h"
#include "rx_define.h"

static AcRxObject* makeXrecord() {
    return new AcDbXrecord;
}

OV_RX_DEFINE_MEMBERS(AcDbXrecord, AcDbObject, _T("XRECORD"), makeXrecord)

AcDbXrecord::AcDbXrecord() = default;

// The record owns its chain and releases it here.
AcDbXrecord::~AcDbXrecord() {
    acutRelRb(m_chain);
}

// The caller owns the returned copy. An empty record gives a null chain with eOk. A null copy of a
// non-empty chain means allocation failed.
Acad::ErrorStatus AcDbXrecord::rbChain(resbuf** chain, AcDbDatabase*) const {
    if (chain == nullptr)
        return Acad::eInvalidInput;
    assertReadEnabled();
    *chain = acutCopyRbList(m_chain);
    return *chain != nullptr || m_chain == nullptr ? Acad::eOk : Acad::eOutOfMemory;
}

Acad::ErrorStatus AcDbXrecord::setFromRbChain(const resbuf& chain, AcDbDatabase*) {
    // Only group codes 0 to 999 with a known type are accepted, since codes from 1000 up are
    // extended data. The whole chain is checked before anything changes.
    for (const resbuf* item = &chain; item != nullptr; item = item->rbnext) {
        if (item->restype < 0 || item->restype >= 1000 ||
            acutGroupCodeType(item->restype) == RTNONE)
            return Acad::eInvalidResBuf;
    }
    resbuf* copy = acutCopyRbList(&chain);
    if (copy == nullptr)
        return Acad::eOutOfMemory;
    // The old chain is released only after the copy succeeds, so a failure keeps the record's
    // content.
    assertWriteEnabled();
    acutRelRb(m_chain);
    m_chain = copy;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbXrecord::dwgOutFields(AcDbDwgFiler* filer) const {
    // The base object's fields are written first. A failure there stops the chain from being
    // written.
    Acad::ErrorStatus status = AcDbObject::dwgOutFields(filer);
    if (status != Acad::eOk)
        return status;
    return ovdb::dwgOutChain(filer, m_chain);
}

Acad::ErrorStatus AcDbXrecord::dwgInFields(AcDbDwgFiler* filer) {
    Acad::ErrorStatus status = AcDbObject::dwgInFields(filer);
    if (status != Acad::eOk)
        return status;
    resbuf* chain = nullptr;
    // When the chain cannot be read, the filer's status is returned and the record keeps its
    // chain.
    if (ovdb::dwgInChain(filer, &chain) != Acad::eOk)
        return filer->filerStatus();
    for (const resbuf* item = chain; item != nullptr; item = item->rbnext) {
        // Any code outside 0 to 999 marks the file corrupt. The chain just read is discarded.
        if (item->restype < 0 || item->restype >= 1000) {
            acutRelRb(chain);
            filer->setFilerStatus(Acad::eDwgCorrupt);
            return filer->filerStatus();
        }
    }
    acutRelRb(m_chain);
    m_chain = chain;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbXrecord::dxfOutFields(AcDbDxfFiler* filer) const {
    Acad::ErrorStatus status = AcDbObject::dxfOutFields(filer);
    if (status != Acad::eOk)
        return status;
    filer->writeItem(AcDb::kDxfSubclass, _T("AcDbXrecord"));
    filer->writeItem(AcDb::kDxfInt8, (Adesk::Int16)1); // the cloning flag DXF readers expect
    // Each item is written exactly as stored, after the subclass marker and the flag.
    for (const resbuf* item = m_chain; item != nullptr; item = item->rbnext)
        filer->writeItem(*item);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbXrecord::dxfInFields(AcDbDxfFiler* filer) {
    Acad::ErrorStatus status = AcDbObject::dxfInFields(filer);
    if (status != Acad::eOk)
        return status;
    // The record's items must follow the AcDbXrecord subclass marker. Without it, nothing is read.
    if (!filer->atSubclassData(_T("AcDbXrecord"))) {
        filer->setError(Acad::eBadDxfSequence, _T("missing subclass AcDbXrecord"));
        return Acad::eBadDxfSequence;
    }
    resbuf* chain = nullptr;
    resbuf** tail = &chain;
    resbuf item;
    // The cloning flag (280) comes first; the chain follows it.
    if (filer->readItem(&item) == Acad::eOk && item.restype != AcDb::kDxfInt8)
        filer->pushBackItem();
    // Reading stops when readItem fails or at the first code of 1000 or more. That item is pushed
    // back so extended-data reading can take it.
    while (filer->readItem(&item) == Acad::eOk) {
        if (item.restype >= 1000) {
            filer->pushBackItem();
            break;
        }
        *tail = acutCopyRb(&item);
        if (*tail == nullptr) {
            acutRelRb(chain);
            return Acad::eOutOfMemory;
        }
        tail = &(*tail)->rbnext;
    }
    // On a filer error, the items read so far are released and the old chain is kept.
    if (filer->filerStatus() != Acad::eOk) {
        acutRelRb(chain);
        return filer->filerStatus();
    }
    acutRelRb(m_chain);
    m_chain = chain;
    return Acad::eOk;
}
