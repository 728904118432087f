/* dxf_kept_records.cpp - the DXF reader's kept records: a record no class here reads, or one its
 * class refuses, kept whole as a proxy that gives it back when the drawing is written. */
#include <algorithm>
#include <deque>
#include <utility>

#include "db_entity.h"
#include "db_proxy.h"
#include "dxf_old_records.h"
#include "drawing_files.h"
#include "dxf_reader.h"
#include "dxf_record_order.h"
#include "dxf_text_bodies.h"
#include "kept_sections.h"
#include "module_classes.h"
#include "os_text.h"
#include "proxy_dxf.h"

namespace ovdb::dxfin {

namespace {

/* True when the value of a group of the shared part of an entity record reads as its type,
 * and as a colour the entity takes: one that does not is kept with the record's own groups,
 * which are written back as read. */
bool isReadableEntityPartValue(const DxfGroup& group) {
    long long integer = 0;
    double real = 0.0;
    switch (acutGroupCodeType(group.code)) {
    case RTSHORT: {
        if (!ovdb::dxfInteger(group.value, integer) || integer < INT16_MIN || integer > INT16_MAX)
            return false;
        // A colour's index, negative on a layer turned off.
        AcCmEntityColor color;
        const long long index = integer < 0 ? -integer : integer;
        return group.code != AcDb::kDxfColor ||
               (index <= INT16_MAX && color.setColorIndex((Adesk::Int16)index) == Acad::eOk);
    }
    case RTLONG:
        return ovdb::dxfInteger(group.value, integer) && integer >= INT32_MIN &&
               integer <= INT32_MAX;
    case RTREAL:
        return ovdb::dxfReal(group.value, real);
    default:
        return true;
    }
}

/* True when a text value is kept in another form than it was read in (keptForm). */
bool hasOtherKeptForm(std::string_view value) {
    return ovdb::DxfTextDecoder::needsDecoding(value) ||
           std::any_of(value.begin(), value.end(),
                       [](char c) { return c == '^' || (unsigned char)c < 32; });
}

/* A text value as the writer writes the text it reads as (UTF-8, control characters in the
 * caret form; the text ends at a zero byte), so that a kept record writes its texts as a
 * record a class read would. */
std::string keptForm(std::string_view value, const ovdb::DxfTextDecoder& decoder) {
    std::string text = decoder.utf8(ovdb::caretDecoded(value));
    text.resize(std::min(text.size(), text.find('\0')));
    return ovdb::caretEncoded(text);
}

} // namespace

AcDbObject* DxfReader::proxyOfRecord(bool entity, std::vector<DxfGroup>& shared) {
    std::string kept = keptGroups(entity, shared);
    // The record keeps the CLASSES entry of its type (the last of that DXF name), to write it
    // back with the record; a proxy record the entry its class number names, as the save
    // numbers that entry anew.
    const ovdb::ClassEntry* entry = nullptr;
    if (ovdb::dxfProxyClass(m_recordName) != nullptr) {
        entry = ovdb::keptProxyClass(kept, m_classList);
    } else {
        const ovdb::tstring type = textOf(m_recordName, m_decoder);
        const auto named = std::find_if(
            m_classList.rbegin(), m_classList.rend(),
            [&type](const ovdb::ClassEntry& candidate) { return candidate.dxfName == type; });
        entry = named != m_classList.rend() ? &*named : nullptr;
    }
    AcDbObject* proxy = ovdb::makeDxfProxy(entity, std::string(m_recordName), std::move(kept));
    if (entry != nullptr) {
        if (auto* proxyEntity = AcDbProxyEntity::cast(proxy))
            ovdb::nameKeptRecordClass(ObjectAccess::proxyData(proxyEntity), *entry);
        else
            ovdb::nameKeptRecordClass(ObjectAccess::proxyData(AcDbProxyObject::cast(proxy)),
                                      *entry);
    }
    return proxy;
}

void DxfReader::dropHandlesNamingNothing() {
    // A handle that is no hexadecimal number names nothing: written back, a reader would drop
    // the record. The group goes; the record has the handle its object is given. (Group 5 of
    // a DIMSTYLE record is a block name; its handle is in group 105.)
    const int handleCode = m_recordName == "DIMSTYLE" ? AcDb::kDxfDimVarHandle : AcDb::kDxfHandle;
    for (size_t i = 1; i < m_record.size(); ++i) {
        if (m_record[i].code != handleCode || !handleOf(m_record[i].value).isNull())
            continue;
        note(m_record[i].line, _T("%s handle %s is no hexadecimal number; a new one is given"),
             textOf(m_recordName, m_decoder).c_str(),
             textOf(trimmedGroup(m_record[i].value), m_decoder).c_str());
        m_record.erase(m_record.begin() + (std::ptrdiff_t)i--);
    }
}

std::string DxfReader::keptGroups(bool entity, std::vector<DxfGroup>& shared) {
    // The shared part: the object's groups before the first subclass marker (with the
    // application groups in braces), the entity's groups after its marker; the rest is
    // kept as text, in the record's order.
    std::vector<DxfGroup> entityPart, rest;
    bool inBraces = false, afterMarkers = false, sharedBraces = false, entityMarked = false;
    const int kPaperSpaceFlag = 67; // taken from the entity part before (its first)
    for (size_t i = 1; i < m_record.size(); ++i) {
        const DxfGroup& group = m_record[i];
        // The entity marker is the first, before the class's markers: another (given again, or
        // after them) is one of the record's own groups, kept where it stands with the groups
        // after it. (Compared as the text it reads as.)
        const bool entityMarker =
            entity && !afterMarkers && !entityMarked && group.code == AcDb::kDxfSubclass &&
            trimmedGroup(hasOtherKeptForm(group.value) ? keptForm(group.value, m_decoder)
                                                       : std::string(group.value)) == "AcDbEntity";
        entityMarked = entityMarked || entityMarker;
        if (group.code == AcDb::kDxfSubclass && !entityMarker)
            afterMarkers = true;
        const bool brace = group.code == AcDb::kDxfControlString;
        if (brace && !inBraces)
            sharedBraces = ovdb::isSharedBraceGroup(m_record, i);
        if (!afterMarkers && (brace || inBraces) && !sharedBraces)
            rest.push_back(group);
        else if (!afterMarkers &&
                 (brace || inBraces || (ovdb::isObjectStartCode(group.code) && entityPart.empty())))
            shared.push_back(group);
        else if (entity && !afterMarkers && ovdb::isEntityPartCode(group.code) &&
                 isReadableEntityPartValue(group))
            entityPart.push_back(group);
        else if (entity && !afterMarkers && group.code == kPaperSpaceFlag)
            continue; // the flag given again, which the next read would take as the flag
        else if (!entityMarker)
            rest.push_back(group);
        if (brace)
            inBraces = opensBraces(group.value);
    }
    if (entity) {
        DxfGroup marker;
        marker.code = AcDb::kDxfSubclass;
        marker.value = "AcDbEntity";
        marker.line = m_record[0].line;
        shared.push_back(marker);
        shared.insert(shared.end(), entityPart.begin(), entityPart.end());
    }
    // Texts are kept as the file is written (UTF-8, control characters in the caret form).
    std::deque<std::string> decoded;
    for (DxfGroup& group : rest) {
        if (acutGroupCodeType(group.code) == RTSTR && hasOtherKeptForm(group.value))
            group.value = decoded.emplace_back(keptForm(group.value, m_decoder));
    }
    std::string kept;
    // Only a record without any marker (not even the entity's) is of a file before release
    // 13: one that lacks its class's marker is refused for that, and kept without it.
    if (afterMarkers || hasMarkers()) {
        for (const DxfGroup& group : ovdb::inPointTriples(rest))
            ovdb::appendDxfGroup(kept, group.code, group.value);
    } else {
        // A record of a file before release 13: with the markers of later files.
        ovdb::appendMarkedGroups(m_recordName, rest, kept);
    }
    return kept;
}

void DxfReader::appendKeptRecord(std::string& text) {
    dropHandlesNamingNothing();
    std::vector<DxfGroup> shared;
    const std::string rest = keptGroups(true, shared);
    ovdb::appendDxfGroup(text, 0, m_recordName);
    for (const DxfGroup& group : shared) {
        if (acutGroupCodeType(group.code) == RTSTR && hasOtherKeptForm(group.value))
            ovdb::appendDxfGroup(text, group.code, keptForm(group.value, m_decoder));
        else
            ovdb::appendDxfGroup(text, group.code, group.value);
    }
    text += rest;
}

namespace {

/* The groups of a STYLE record made for a name the file has no record of, after its name, as a
 * new drawing's Standard has them: flags, no fixed height, width factor 1, no oblique angle or
 * generation flags, last height 2.5, the font txt, no big font. */
const std::pair<int, const char*> kNewTextStyleGroups[] = {
    {70, "0"}, {40, "0"}, {41, "1"}, {50, "0"}, {71, "0"}, {42, "2.5"}, {3, "txt"}, {4, ""}};

/* The value of the first group of the code among the record's own groups from the place
 * given on (outside application groups in braces, before extended data), or null. */
const DxfGroup* ownGroup(const std::vector<DxfGroup>& record, int code, size_t from = 1) {
    bool inBraces = false;
    for (size_t i = from; i < record.size(); ++i) {
        const DxfGroup& group = record[i];
        if (group.code == AcDb::kDxfRegAppName)
            break;
        if (group.code == AcDb::kDxfControlString)
            inBraces = ovdb::opensBraces(group.value);
        else if (group.code == code && !inBraces)
            return &group;
    }
    return nullptr;
}

/* Where the part of a record's own class begins: at its first subclass marker other than the
 * entity's; the record's start when it has no such marker. */
size_t classPart(const std::vector<DxfGroup>& record) {
    for (size_t i = 1; i < record.size(); ++i)
        if (record[i].code == AcDb::kDxfSubclass && trimmedGroup(record[i].value) != "AcDbEntity")
            return i;
    return 1;
}

} // namespace

void DxfReader::keepStyleName(AcDbObjectId table) {
    m_styleTable = table;
    if (const DxfGroup* name = ownGroup(m_record, AcDb::kDxfShapeName))
        m_styleNames.insert(textOf(trimmedGroup(name->value), m_decoder));
}

void DxfReader::makeTextStyle() {
    if (!namesTextStyle(m_recordName))
        return;
    // The style the class reads: the group of its own part, else one the record gives
    // elsewhere (in its entity part).
    const DxfGroup* style = ownGroup(m_record, AcDb::kDxfTextStyleName, classPart(m_record));
    if (style == nullptr)
        style = ownGroup(m_record, AcDb::kDxfTextStyleName);
    // Runs of texts in one style, the most of a file, look it up once.
    if (style == nullptr || style->value == m_knownStyle)
        return;
    // The name as the entity's group reads back once saved: the text in its kept form (a tab
    // in it written ^I stays part of it), blanks at its ends left out.
    const std::string kept = hasOtherKeptForm(style->value) ? keptForm(style->value, m_decoder)
                                                            : std::string(style->value);
    const std::string_view value = trimmedGroup(kept);
    const ovdb::tstring name = ov::os::fromDisk(ovdb::caretDecoded(value));
    if (name.empty())
        return;
    if (m_styleNames.count(name) != 0) {
        m_knownStyle = style->value;
        return;
    }
    if (m_styleTable.isNull()) {
        std::string table;
        ovdb::appendDxfGroup(table, AcDb::kDxfShapeName, "STYLE");
        ovdb::appendDxfGroup(table, AcDb::kDxfSubclass, "AcDbSymbolTable");
        ovdb::appendDxfGroup(table, AcDb::kDxfInt16, "0");
        if (add(ovdb::makeDxfProxy(false, "TABLE", std::move(table)), AcDbHandle(), m_styleTable) !=
            Acad::eOk)
            return;
        ovdb::peek(m_styleTable)->close();
    }
    std::string record;
    ovdb::appendDxfGroup(record, AcDb::kDxfSubclass, "AcDbSymbolTableRecord");
    ovdb::appendDxfGroup(record, AcDb::kDxfSubclass, "AcDbTextStyleTableRecord");
    ovdb::appendDxfGroup(record, AcDb::kDxfShapeName, value);
    for (const auto& [code, text] : kNewTextStyleGroups)
        ovdb::appendDxfGroup(record, code, text);
    AcDbObjectId id;
    if (add(ovdb::makeDxfProxy(false, "STYLE", std::move(record)), AcDbHandle(), id) != Acad::eOk)
        return;
    AcDbObject* made = ovdb::peek(id);
    made->setOwnerId(m_styleTable);
    made->close();
    m_styleNames.insert(name);
    m_knownStyle = style->value;
    noteAddedRecord(_T("STYLE"), name);
}

Acad::ErrorStatus DxfReader::keepSection(const std::string& name) {
    ovdb::KeptDxfSection section;
    section.name = name;
    const size_t start = line();
    const auto appendGroups = [this, &section](size_t first) {
        for (size_t i = first; i < m_record.size(); ++i) {
            const DxfGroup& group = m_record[i];
            if (acutGroupCodeType(group.code) == RTSTR && hasOtherKeptForm(group.value))
                ovdb::appendDxfGroup(section.groups, group.code, keptForm(group.value, m_decoder));
            else
                ovdb::appendDxfGroup(section.groups, group.code, group.value);
        }
    };
    const size_t kAfterName = 2; // 0 SECTION, 2 and the name
    appendGroups(kAfterName);
    Acad::ErrorStatus status = advance();
    while (status == Acad::eOk && !m_record.empty() && !at("ENDSEC") && !at("EOF") &&
           !at("SECTION")) {
        appendGroups(0);
        status = advance();
    }
    if (status != Acad::eOk || !at("ENDSEC"))
        return status; // read() refuses a section without its ENDSEC
    // The body section's note tells what became of its bodies (readOwnBodies).
    if (name != ovdb::kBodySectionName)
        noteKeptSection(start, textOf(name, m_decoder));
    m_sections.emplace_back(std::move(section), start);
    return Acad::eOk;
}

void DxfReader::noteKeptSection(size_t line, const ovdb::tstring& name) {
    note(line, _T("the section %s is not one this host reads: it is kept as it is"), name.c_str());
}

bool DxfReader::namesNothing(AcDbHandle handle) const {
    AcDbObjectId id;
    return m_fresh->getAcDbObjectId(id, false, handle) != Acad::eOk || ovdb::peek(id) == nullptr;
}

void DxfReader::keepSections() {
    std::vector<ovdb::KeptDxfSection> sections;
    for (auto& read : m_sections) {
        ovdb::KeptDxfSection& section = read.first;
        const size_t start = read.second;
        const ovdb::tstring name = textOf(section.name, m_decoder);
        section.groups = ovdb::keptSectionWithout(section.groups, [&](AcDbHandle handle) {
            const bool nothing = namesNothing(handle);
            if (nothing)
                note(start,
                     _T("a record of the section %s names %s, which no record of the file has: ")
                     _T("it is left out"),
                     name.c_str(), handleText(handle).c_str());
            return nothing;
        });
        sections.push_back(std::move(section));
    }
    ovdb::keepDxfSections(m_fresh, std::move(sections));
}

} // namespace ovdb::dxfin
