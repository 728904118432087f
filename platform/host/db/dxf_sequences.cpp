/* dxf_sequences.cpp - the DXF reader's sequences: the VERTEX records after a polyline or mesh and
 * the ATTRIB records after a block reference, read into their owner or kept with it, up to SEQEND.
 */
#include <algorithm>

#include "db_attribute.h"
#include "db_blockreference.h"
#include "db_files.h"
#include "db_proxy.h"
#include "db_vertex.h"
#include "dxf_old_records.h"
#include "drawing_files.h"
#include "dxf_reader.h"
#include "dxf_record_order.h"
#include "os_text.h"
#include "record_handles.h"
#include "vertex_records.h"

namespace ovdb::dxfin {

void DxfReader::noteUnended(AcDbObjectId vertexOwner) {
    const AcDbObject* owner = ovdb::peek(vertexOwner);
    if (owner != nullptr && !owner->isKindOf(AcDbBlockReference::desc()))
        note(line(), _T("POLYLINE %s without its SEQEND ends here"),
             handleText(owner->objectHandle()).c_str());
}

Acad::ErrorStatus DxfReader::keepSequence(AcDbObject* owner, bool polyline, bool attributesFollow) {
    const std::string_view member = polyline ? "VERTEX"sv : "ATTRIB"sv;
    std::string kept;
    bool ended = false, members = false;
    while (!ended && (at(member) || at("SEQEND"))) {
        ended = at("SEQEND");
        members = members || !ended;
        // Its layer is found in its entity part, as the record written back has it.
        ovdb::placeEntityMarker(m_record);
        makeLayer();
        makeTextStyle();
        appendKeptRecord(kept);
        const Acad::ErrorStatus status = advance();
        if (status != Acad::eOk)
            return status;
    }
    if (!ended && (polyline || members || attributesFollow)) {
        if (polyline)
            note(line(), _T("POLYLINE %s without its SEQEND ends here"),
                 handleText(owner->objectHandle()).c_str());
        // Every reader expects the sequence to end: the SEQEND is written back with it, on
        // its owner's layer, as the records kept with it are (with the entity's marker).
        ovdb::appendDxfGroup(kept, 0, "SEQEND");
        ovdb::appendDxfGroup(kept, AcDb::kDxfSubclass, "AcDbEntity");
        std::string layerName = "0";
        AcDbEntity* entity = nullptr;
        if (acdbOpenObject(entity, owner->objectId(), AcDb::kForRead) == Acad::eOk) {
            TCHAR* layer = entity->layer(); // ours to free
            if (layer != nullptr)
                layerName = ov::os::toDisk(layer);
            free(layer);
            entity->close();
        }
        ovdb::appendDxfGroup(kept, AcDb::kDxfLayerName, layerName);
    }
    std::vector<unsigned char>& data =
        ObjectAccess::proxyData(AcDbProxyEntity::cast(owner)).classData;
    data.insert(data.end(), kept.begin(), kept.end());
    // Written back as they are, with their handles: new objects must take none of them.
    seedAboveFile();
    return Acad::eOk;
}

void DxfReader::orderOldAttribute() {
    const auto rank = [](const DxfGroup& group) {
        if (ovdb::isObjectStartCode(group.code) || ovdb::isEntityPartCode(group.code))
            return size_t(0);
        if (group.code >= AcDb::kDxfRegAppName)
            return size_t(3);
        return 1 + std::min(ovdb::oldSubclassOf("ATTRIB", group.code), size_t(1));
    };
    std::stable_sort(m_record.begin() + 1, m_record.end(),
                     [&](const DxfGroup& a, const DxfGroup& b) { return rank(a) < rank(b); });
}

AcRxClass* DxfReader::vertexClass(AcDbObjectId ownerId) {
    // The polyline tells the kind, and a polyface mesh's vertex its flags (a face record:
    // 128 without 64), whatever the markers say: older writers flag vertices in their own
    // ways (a 3D polyline's vertices 0, a 2D polyline's 32), others mark them wrong.
    int flags = 0;
    for (const DxfGroup& group : m_record) {
        long long value = 0;
        if (group.code == 70 && ovdb::dxfInteger(group.value, value))
            flags = (int)value;
    }
    AcRxClass* kind = ovdb_vertexClass(AcDbEntity::cast(ovdb::peek(ownerId)), flags);
    if (!hasMarkers())
        return kind;
    AcRxClass* marked = markedClass("VERTEX");
    if (kind == nullptr)
        return marked;
    if (marked != nullptr && marked != kind && m_noteOwner != ownerId) {
        m_noteOwner = ownerId; // once a polyline
        note(line(),
             _T("VERTEX %s is marked %s but read as %s, as its flags and its polyline's say"),
             recordHandleText().c_str(), marked->name(), kind->name());
    }
    return kind;
}

Acad::ErrorStatus DxfReader::vertexRecord(AcDbObjectId ownerId) {
    const size_t line = m_record[0].line;
    const bool attribute = ovdb::peek(ownerId)->isKindOf(AcDbBlockReference::desc());
    AcRxClass* vertexClass = attribute ? AcDbAttribute::desc() : this->vertexClass(ownerId);
    auto* vertex = vertexClass != nullptr ? AcDbEntity::cast(vertexClass->create()) : nullptr;
    if (vertex == nullptr) {
        note(line, _T("VERTEX %s of an unknown kind is left out"), recordHandleText().c_str());
        return advance();
    }
    if (attribute && !hasMarkers())
        orderOldAttribute();
    Acad::ErrorStatus status = Acad::eOk;
    const bool read =
        filedIn(vertex, m_record.data() + 1, m_record.data() + m_record.size(), status);
    // A vertex refused with its markers (missing, or of another class) is read without them,
    // as records before release 13 are. An attribute is not: some of its codes mean one thing
    // in its text's part and another in its own (71), and it is kept as it is.
    if (status != Acad::eOk && !attribute && takeOutMarkers()) {
        ovdb::clearFileError();
        delete vertex;
        vertex = AcDbEntity::cast(vertexClass->create());
        filedIn(vertex, m_record.data() + 1, m_record.data() + m_record.size(), status);
    }
    if (attribute && (!read || status != Acad::eOk)) {
        delete vertex;
        std::vector<DxfGroup> shared;
        vertex = AcDbEntity::cast(proxyOfRecord(true, shared));
        ovdb::clearFileError();
        filedIn(vertex, shared.data(), shared.data() + shared.size(), status);
        ovdb::clearFileError();
        m_proxyTypes.insert("ATTRIB");
    }
    ovdb::keepRecordHandle(vertex, recordHandle(m_record));
    AcDbEntity* owner = nullptr;
    if (status == Acad::eOk) {
        Acad::ErrorStatus opened = ovdb::openToBuild(owner, ownerId);
        if (opened != Acad::eOk)
            status =
                error(line, opened, _T("the entity before a vertex or attribute cannot be opened"));
        // The file's owner pointer is left out: the writer names the owner it writes.
        else if (vertex->setOwnerId(AcDbObjectId()) != Acad::eOk ||
                 ovdb::appendVertexRecord(owner, vertex) != Acad::eOk)
            note(line, _T("%s %s refused by its %s is left out"),
                 attribute ? _T("ATTRIB") : _T("VERTEX"), recordHandleText().c_str(),
                 attribute ? _T("block reference") : _T("polyline"));
        else
            vertex = nullptr; // the polyline's now
        if (owner != nullptr)
            owner->close();
    } else if (!attribute) {
        // A vertex its class cannot read has no place of its own: the polyline reads on.
        note(line, _T("VERTEX %s cannot be read and is left out (%s)"), recordHandleText().c_str(),
             ovdb_lastFileError());
        ovdb::clearFileError();
        status = Acad::eOk;
    }
    delete vertex;
    return status != Acad::eOk ? status : advance();
}

} // namespace ovdb::dxfin
