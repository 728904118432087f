/* dxf_own_bodies.cpp - the DXF reader's 3D solids, regions and bodies of the host's own whose
 * body a file of release 2013 on gives apart, in binary form in its ACDSDATA section: that
 * section comes after the entities, so such a record is kept as it is first and, once the
 * file is read, read again into an object of its class with its body (dxf_reader.h). */
#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "db_acis_bodies.h"
#include "db_acis_records.h"
#include "dxf_chunks.h"
#include "dxf_old_records.h"
#include "dxf_reader.h"
#include "dxf_text_bodies.h"
#include "kept_sections.h"

namespace ovdb::dxfin {

namespace {

const int kBodyFlagCode = 290; // a body given apart, in place of the body's text
const int kSchemaCode = 90, kEntityHandleCode = 320, kBodySizeCode = 94;
// The entities a note names by their handles, at most.
const size_t kHandlesNamed = 8;

/* The bodies of the host's own that the groups of an ACDSDATA section give, by the handles of
 * their entities: the records of the schema of bodies that name an entity (320) and hold
 * bytes of the size they give (94, then binary chunks) whose header names the host's product.
 * Adds to named the handle every record of that schema names, in the section's order. */
std::map<AcDbHandle, std::vector<unsigned char>> ownBodiesOf(std::string_view groups,
                                                             std::vector<AcDbHandle>& named) {
    std::map<AcDbHandle, std::vector<unsigned char>> bodies;
    const long long bodySchema = ovdb::bodySchemaOf(groups);
    long long schema = -1;
    AcDbHandle handle;
    ovdb::SizedChunks chunks;
    std::vector<unsigned char> chunk;
    bool spoiled = false;
    const auto endRecord = [&] {
        if (schema == bodySchema && !handle.isNull())
            named.push_back(handle);
        std::string product;
        if (!spoiled && schema == bodySchema && !handle.isNull() && chunks.whole()) {
            std::vector<unsigned char> bytes = chunks.release();
            if (ovdb::acisBinaryProduct(bytes.data(), bytes.size(), product) &&
                product == kHostAcisProduct)
                bodies[handle] = std::move(bytes);
        }
        schema = -1;
        handle = AcDbHandle();
        chunks.release();
        spoiled = false;
    };
    DxfGroups reader(groups);
    DxfGroup group;
    while (reader.next(group) == DxfGroups::kGroup) {
        long long value = 0;
        if (group.code == 0) {
            endRecord();
        } else if (group.code == kSchemaCode && schema < 0) {
            spoiled = spoiled || !ovdb::dxfInteger(group.value, schema);
        } else if (group.code == kEntityHandleCode) {
            spoiled = spoiled || !handle.isNull() || !ovdb::keptHandle(group.value, handle);
        } else if (group.code == kBodySizeCode) {
            spoiled = spoiled || chunks.started() || !ovdb::dxfInteger(group.value, value);
            chunks.start(value);
        } else if (group.code == AcDb::kDxfBinaryChunk && chunks.wantsMore()) {
            const std::string_view hex = trimmedGroup(group.value);
            chunk.resize(hex.size() / 2);
            spoiled = spoiled || !ovdb::decodeHexChunk(hex, chunk.data()) ||
                      !chunks.take(chunk.data(), chunk.size());
        }
    }
    endRecord();
    return bodies;
}

/* "the body of entity 30", or "the bodies of 2 entities (30, 31)" naming kHandlesNamed of
 * them at most (then "and N more"), for the entities of the handles (texts) given. */
ovdb::tstring bodiesText(const std::vector<ovdb::tstring>& handles) {
    if (handles.size() == 1)
        return _T("the body of entity ") + handles.front();
    const auto counted = [](const TCHAR* format, size_t count) {
        TCHAR text[64];
        _sntprintf(text, sizeof text / sizeof text[0], format, (unsigned long)count);
        return ovdb::tstring(text);
    };
    ovdb::tstring text = counted(_T("the bodies of %lu entities ("), handles.size());
    for (size_t i = 0; i < handles.size() && i < kHandlesNamed; ++i)
        text += (i == 0 ? _T("") : _T(", ")) + handles[i];
    if (handles.size() > kHandlesNamed)
        text += counted(_T(" and %lu more"), handles.size() - kHandlesNamed);
    return text + _T(")");
}

} // namespace

bool DxfReader::keepBodyRecord(AcDbObjectId id) {
    if (!ovdb::hasAcisBody(m_recordName))
        return false;
    // Only a record that gives its body apart, which its flag tells.
    const auto flag = std::find_if(m_record.begin(), m_record.end(), [](const DxfGroup& group) {
        return group.code == kBodyFlagCode;
    });
    if (flag == m_record.end())
        return false;
    std::string groups;
    for (const DxfGroup& kept : m_record)
        ovdb::appendDxfGroup(groups, kept.code, kept.value);
    m_bodyRecords.push_back(BodyRecord{id, std::string(m_recordName), std::move(groups), line()});
    return true;
}

void DxfReader::readOwnBodies() {
    // The bodies of the host's own, and the entities each body section names (by the index of
    // the section).
    std::map<AcDbHandle, std::vector<unsigned char>> bodies;
    std::map<size_t, std::vector<AcDbHandle>> named;
    for (size_t at = 0; at < m_sections.size(); ++at) {
        if (m_sections[at].first.name == kBodySectionName)
            bodies.merge(ownBodiesOf(m_sections[at].first.groups, named[at]));
    }
    std::set<AcDbHandle> taken;
    std::set<std::string> stillKept;
    for (const BodyRecord& record : m_bodyRecords) {
        AcDbObject* proxy = ovdb::peek(record.id);
        const AcDbHandle handle = proxy->objectHandle();
        const auto body = bodies.find(handle);
        AcRxClass* objectClass = classOf(record.name, true);
        if (body == bodies.end() || objectClass == nullptr) {
            stillKept.insert(record.name);
            continue;
        }
        // The record again, as the groups it was read as.
        std::vector<DxfGroup> groups;
        DxfGroups reader(record.groups);
        DxfGroup group;
        while (reader.next(group) == DxfGroups::kGroup) {
            group.line = record.line;
            groups.push_back(group);
        }
        // The object of the class takes the proxy's place to read the record in the drawing;
        // the proxy comes back when it refuses.
        AcDbObject* object = AcDbObject::cast(objectClass->create());
        ovdb::ObjectSlot* slot = ObjectAccess::slot(proxy);
        ObjectAccess::slot(proxy) = nullptr;
        ovdb::attach(slot, object);
        m_binaryBody = &body->second;
        Acad::ErrorStatus status = Acad::eOk;
        const bool read = groups.size() > 1 &&
                          filedIn(object, groups.data() + 1, groups.data() + groups.size(), status);
        m_binaryBody = nullptr;
        ovdb::clearFileError();
        if (!read) {
            ObjectAccess::slot(object) = nullptr;
            delete object;
            ovdb::attach(slot, proxy);
            proxy->close();
            stillKept.insert(record.name);
            note(record.line,
                 _T("%s %s: its body, of this host's, does not read back: it is kept as it is"),
                 textOf(record.name, m_decoder).c_str(), handleText(handle).c_str());
            continue;
        }
        object->setOwnerId(proxy->ownerId());
        delete proxy;
        object->close();
        taken.insert(handle);
    }
    m_bodyRecords.clear();
    // The bodies read are the objects' now, written anew from them at a save; the note tells
    // which came back and which are kept (of entities the file has: keepSections notes the
    // others).
    for (const auto& [at, handles] : named) {
        auto& [section, start] = m_sections[at];
        section.groups = ovdb::keptSectionWithout(
            section.groups, [&](AcDbHandle handle) { return taken.count(handle) != 0; });
        std::vector<ovdb::tstring> back, kept;
        for (AcDbHandle handle : handles) {
            if (taken.count(handle) != 0)
                back.push_back(handleText(handle));
            else if (!namesNothing(handle))
                kept.push_back(handleText(handle));
        }
        const ovdb::tstring name = textOf(section.name, m_decoder);
        if (back.empty() && kept.empty()) {
            noteKeptSection(start, name);
            continue;
        }
        const ovdb::tstring cameBack = back.empty()
                                           ? _T("no body came back as a solid of the kernel")
                                           : bodiesText(back) +
                                                 (back.size() == 1 ? _T(" came back as a solid")
                                                                   : _T(" came back as solids")) +
                                                 _T(" of the kernel");
        const ovdb::tstring keptAsRead =
            kept.empty() ? _T("the rest of the section is kept as read")
                         : bodiesText(kept) + (kept.size() == 1 ? _T(" is") : _T(" are")) +
                               _T(" kept as read, as is the rest of the section");
        note(start, _T("the section %s: %s; %s"), name.c_str(), cameBack.c_str(),
             keptAsRead.c_str());
    }
    m_proxyTypes.merge(stillKept);
}

} // namespace ovdb::dxfin
