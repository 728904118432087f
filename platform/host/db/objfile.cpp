/* objfile.cpp - filing of the part every object shares (owner, extended data, persistent
 * reactors, extension dictionary) in both filers, and of result-buffer chains. */
#include "db_dxffiler.h"
#include "db_filer.h"
#include "db_internal.h"
#include "entity_kept_groups.h"

// Files the part every object shares, and result-buffer chains, in both the DWG and the DXF filer.
// A chain goes out as a count and then, for each item, its group code and a value whose form
// acutGroupCodeType picks from the code. dwgInChain reads that layout back through readValue and
// frees whatever it built once the filer reports a failure. AcDbObject's DWG reader gathers owner,
// extended data, reactors and extension dictionary into locals and installs them only after every
// read passed. On the DXF side dxfOut and dxfIn add the extended data after the class parts.
Acad::ErrorStatus ovdb::dwgOutChain(AcDbDwgFiler* filer, const resbuf* chain) {
    // The items are counted first because the count is written ahead of them; dwgInChain reads it
    // to know how many code and value pairs follow, so a chain of three items goes out as 3 and
    // then three pairs.
    Adesk::UInt32 count = 0;
    for (const resbuf* item = chain; item != nullptr; item = item->rbnext)
        ++count;
    filer->writeUInt32(count);
    for (const resbuf* item = chain; item != nullptr; item = item->rbnext) {
        filer->writeInt16(item->restype);
        // The value's form follows the type of the code, not the code itself; readValue switches
        // on the same types in the same way, so writer and reader stay in step item by item.
        switch (acutGroupCodeType(item->restype)) {
        case RTSTR:
            filer->writeString(item->resval.rstring);
            break;
        case RT3DPOINT:
            filer->writePoint3d(AcGePoint3d(item->resval.rpoint[0], item->resval.rpoint[1],
                                            item->resval.rpoint[2]));
            break;
        case RTREAL:
            filer->writeDouble(item->resval.rreal);
            break;
        case RTSHORT:
            filer->writeInt16(item->resval.rint);
            break;
        case RTLONG:
            filer->writeInt32(item->resval.rlong);
            break;
        case RTINT64:
            filer->writeInt64(item->resval.mnInt64);
            break;
        case RTBINARY:
            filer->writeBinaryChunk(item->resval.rbinary);
            break;
        case RTENAME:
            // An entity name goes out as a soft pointer id, and readValue turns the id back into a
            // name with nameFromId.
            filer->writeSoftPointerId(ovdb::idFromName(item->resval.rlname));
            break;
        default:
            // An item of a type with no case marks the filer with eInvalidResBuf; the loop still
            // goes on to the later items, and the status returned below reports the failure.
            filer->setFilerStatus(Acad::eInvalidResBuf);
            break;
        }
    }
    return filer->filerStatus();
}

/* Reads one value of a group into a new item; false on a filer error or an unknown code. */
static bool readValue(AcDbDwgFiler* filer, resbuf* item) {
    switch (acutGroupCodeType(item->restype)) {
    case RTSTR:
        return filer->readString(&item->resval.rstring) == Acad::eOk;
    case RT3DPOINT: {
        AcGePoint3d point;
        if (filer->readPoint3d(&point) != Acad::eOk)
            return false;
        item->resval.rpoint[0] = point.x;
        item->resval.rpoint[1] = point.y;
        item->resval.rpoint[2] = point.z;
        return true;
    }
    case RTREAL:
        return filer->readDouble(&item->resval.rreal) == Acad::eOk;
    case RTSHORT:
        return filer->readInt16(&item->resval.rint) == Acad::eOk;
    case RTLONG:
        return filer->readInt32(&item->resval.rlong) == Acad::eOk;
    case RTINT64:
        return filer->readInt64(&item->resval.mnInt64) == Acad::eOk;
    case RTBINARY:
        return filer->readBinaryChunk(&item->resval.rbinary) == Acad::eOk;
    case RTENAME: {
        AcDbObjectId id;
        if (filer->readSoftPointerId(&id) != Acad::eOk)
            return false;
        ovdb::nameFromId(id, item->resval.rlname);
        return true;
    }
    default:
        // A type that dwgOutChain has no case for means the data is corrupt; setting the status
        // here is what makes dwgInChain free the chain built so far.
        filer->setFilerStatus(Acad::eDwgCorrupt);
        return false;
    }
}

Acad::ErrorStatus ovdb::dwgInChain(AcDbDwgFiler* filer, resbuf** chain) {
    *chain = nullptr;
    Adesk::UInt32 count = 0;
    if (filer->readUInt32(&count) != Acad::eOk || !filer->hasRoomFor(count, 4))
        return filer->filerStatus();
    // tail always points at the link the next item goes into, starting at *chain, so items keep
    // file order without walking the chain.
    resbuf** tail = chain;
    for (Adesk::UInt32 i = 0; i < count; ++i) {
        Adesk::Int16 code = 0;
        if (filer->readInt16(&code) != Acad::eOk)
            break;
        resbuf* item = acutNewRb(code);
        if (item == nullptr) {
            filer->setFilerStatus(Acad::eOutOfMemory);
            break;
        }
        *tail = item;
        tail = &item->rbnext;
        if (!readValue(filer, item))
            break;
    }
    if (filer->filerStatus() != Acad::eOk) {
        acutRelRb(*chain);
        *chain = nullptr;
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbObject::dwgOutFields(AcDbDwgFiler* filer) const {
    assertReadEnabled();
    filer->writeSoftPointerId(m_owner);
    ovdb::dwgOutChain(filer, xdataChain());
    const AcDbObjectIdArray& reactors = persistentReactors();
    filer->writeUInt32((Adesk::UInt32)reactors.length());
    for (int i = 0; i < reactors.length(); ++i)
        filer->writeSoftPointerId(reactors[i]);
    filer->writeHardOwnershipId(extensionDictionary());
    return filer->filerStatus();
}

// Everything is read into locals first; owner, extended data, reactors and dictionary change only
// when every read and the form check pass, so a failed read leaves the object as it was.
Acad::ErrorStatus AcDbObject::dwgInFields(AcDbDwgFiler* filer) {
    assertWriteEnabled();
    AcDbObjectId owner;
    resbuf* xdata = nullptr;
    Adesk::UInt32 count = 0;
    if (filer->readSoftPointerId(&owner) != Acad::eOk ||
        ovdb::dwgInChain(filer, &xdata) != Acad::eOk)
        return filer->filerStatus();
    AcDbObjectIdArray reactors;
    // Reactors are read only when the count was read and hasRoomFor(count, 9) agrees; otherwise
    // none are read and the status check below decides the outcome.
    if (filer->readUInt32(&count) == Acad::eOk && filer->hasRoomFor(count, 9)) {
        for (Adesk::UInt32 i = 0; i < count; ++i) {
            AcDbObjectId id;
            if (filer->readSoftPointerId(&id) != Acad::eOk)
                break;
            reactors.append(id);
        }
    }
    AcDbObjectId xdict;
    filer->readHardOwnershipId(&xdict);
    if (!ovdb::isExtendedDataForm(xdata))
        filer->setFilerStatus(Acad::eDwgCorrupt); // extended data setXData would refuse
    if (filer->filerStatus() != Acad::eOk) {
        acutRelRb(xdata);
        return filer->filerStatus();
    }
    m_owner = owner;
    acutRelRb(xdataChain());
    setXdataChain(xdata);
    setPersistentReactors(reactors);
    setExtensionDictionary(xdict);
    return Acad::eOk;
}

// Handle, reactor group, dictionary group and owner are written in this order; dxfInFields takes
// the groups in a loop, one at a time.
Acad::ErrorStatus AcDbObject::dxfOutFields(AcDbDxfFiler* filer) const {
    assertReadEnabled();
    if (m_slot != nullptr)
        filer->writeItem(AcDb::kDxfHandle, m_slot->handle);
    const AcDbObjectIdArray& reactors = persistentReactors();
    if (!reactors.isEmpty()) {
        filer->writeItem(AcDb::kDxfControlString, _T("{ACAD_REACTORS"));
        for (int i = 0; i < reactors.length(); ++i)
            filer->writeItem(AcDb::kDxfSoftPointerId, reactors[i]);
        filer->writeItem(AcDb::kDxfControlString, _T("}"));
    }
    if (!extensionDictionary().isNull()) {
        filer->writeItem(AcDb::kDxfControlString, _T("{ACAD_XDICTIONARY"));
        filer->writeItem(AcDb::kDxfHardOwnershipId, extensionDictionary());
        filer->writeItem(AcDb::kDxfControlString, _T("}"));
    }
    if (!m_owner.isNull())
        filer->writeItem(AcDb::kDxfSoftPointerId, m_owner);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbObject::dxfInFields(AcDbDxfFiler* filer) {
    assertWriteEnabled();
    resbuf item;
    while (filer->readItem(&item) == Acad::eOk) {
        // The reader gives the object its handle (a DIMSTYLE record's is in 105).
        if (item.restype == AcDb::kDxfHandle || item.restype == AcDb::kDxfDimVarHandle)
            continue;
        // A soft pointer outside a control group is the owner; those inside an {ACAD_REACTORS
        // group are read by the inner loop as reactors.
        if (item.restype == AcDb::kDxfSoftPointerId) {
            m_owner = ovdb::idFromName(item.resval.rlname);
            continue;
        }
        if (item.restype != AcDb::kDxfControlString) {
            filer->pushBackItem();
            break;
        }
        bool reactors = _tcscmp(item.resval.rstring, _T("{ACAD_REACTORS")) == 0;
        bool xdict = _tcscmp(item.resval.rstring, _T("{ACAD_XDICTIONARY")) == 0;
        if (!reactors && !xdict) {
            filer->setError(Acad::eBadDxfSequence, _T("unknown control group %s"),
                            item.resval.rstring);
            break;
        }
        AcDbObjectIdArray ids;
        bool closed = false;
        while (filer->readItem(&item) == Acad::eOk) {
            if (item.restype == AcDb::kDxfControlString &&
                _tcscmp(item.resval.rstring, _T("}")) == 0) {
                closed = true;
                break;
            }
            // A reactor group takes only soft pointers and a dictionary group only hard ownership
            // ids; any other code ends the inner loop with closed still false, which is reported
            // as an unclosed group.
            if (item.restype != (reactors ? AcDb::kDxfSoftPointerId : AcDb::kDxfHardOwnershipId))
                break;
            ids.append(ovdb::idFromName(item.resval.rlname));
        }
        if (!closed) {
            filer->setError(Acad::eBadDxfSequence, _T("control group not closed"));
            break;
        }
        if (reactors)
            setPersistentReactors(ids);
        else
            setExtensionDictionary(ids.isEmpty() ? AcDbObjectId() : ids.first());
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbObject::dxfOut(AcDbDxfFiler* filer) const {
    Acad::ErrorStatus status = ovdb::dxfOutFieldsWithClassParts(this, filer);
    if (status != Acad::eOk)
        return status;
    for (const resbuf* item = xdataChain(); item != nullptr; item = item->rbnext)
        filer->writeItem(*item);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbObject::dxfIn(AcDbDxfFiler* filer) {
    Acad::ErrorStatus status = dxfInFields(filer);
    if (status != Acad::eOk)
        return status;
    resbuf* xdata = nullptr;
    resbuf** tail = &xdata;
    resbuf item;
    while (filer->readItem(&item) == Acad::eOk) {
        // Extended data is the groups from 1000 on, and the chain must open with the application
        // name group; a 1000 string with nothing before it ends the loop and is pushed back, as is
        // any group below 1000.
        if (item.restype < 1000 || (xdata == nullptr && item.restype != AcDb::kDxfRegAppName)) {
            filer->pushBackItem();
            break;
        }
        *tail = acutCopyRb(&item);
        if (*tail == nullptr) {
            acutRelRb(xdata);
            return Acad::eOutOfMemory;
        }
        tail = &(*tail)->rbnext;
    }
    if (filer->filerStatus() != Acad::eOk) {
        acutRelRb(xdata);
        return filer->filerStatus();
    }
    if (xdata == nullptr)
        return Acad::eOk;
    // setXData decides whether the chain is accepted; refusals other than the one handled below
    // are reported on the filer.
    status = setXData(xdata);
    // A DXF file gives its table records before the APPID table that registers their
    // applications: a record read from a file keeps its data as read, and the reader
    // registers the applications it names once the file is read.
    if (status == Acad::eKeyNotFound && filer->filerType() == AcDb::kFileFiler &&
        isKindOf(AcDbSymbolTableRecord::desc())) {
        acutRelRb(xdataChain());
        setXdataChain(xdata);
        return Acad::eOk;
    }
    acutRelRb(xdata);
    if (status != Acad::eOk)
        filer->setError(status, _T("extended data refused"));
    return status;
}
