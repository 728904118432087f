/* dxf_reader.cpp - the DXF reader's core: records read group by group, their groups made items
 * and read by the objects through the DXF filer, objects added to the fresh database, the file
 * read section by section; and AcDbDatabase::dxfIn. */
#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "db_dxffiler.h"
#include "db_files.h"
#include "db_host.h"
#include "drawing_files.h"
#include "dxf_chunks.h"
#include "dxf_reader.h"
#include "kept_sections.h"
#include "object_arena.h"
#include "os_path.h"
#include "os_text.h"
#include "rx_host.h"

namespace ovdb::dxfin {

namespace {

/* Appends the text of a DXF value and its ending zero to texts; plain ASCII values, the most
 * of a file, are widened as they are. */
void appendText(std::string_view bytes, const ovdb::DxfTextDecoder& decoder, ovdb::tstring& texts) {
    // Bytes of 0x80 and above, a caret or a backslash send the value through textOf, which decodes
    // them. Any other value is plain ASCII and is copied byte for byte.
    const bool plain = std::none_of(bytes.begin(), bytes.end(), [](char c) {
        return (unsigned char)c >= 0x80 || c == '^' || c == '\\';
    });
    // Resizing once and copying widens each char to a TCHAR in place. For example, "LINE" puts
    // four TCHARs at the old end of texts, followed by the zero below.
    if (plain) {
        // Widened one by one: appending chars to a wide text would go through a copy.
        const size_t at = texts.size();
        texts.resize(at + bytes.size());
        std::copy(bytes.begin(), bytes.end(), texts.begin() + (std::ptrdiff_t)at);
    } else
        texts += textOf(bytes, decoder);
    // The ending zero lets items() point an item's rstring at the value's place in texts once
    // texts stops growing.
    texts += TCHAR(0);
}

/* A hexadecimal number of at most digits digits, the whole text; false for anything else. */
template <class Number> bool hexNumber(std::string_view text, size_t digits, Number& value) {
    // The text must be non-empty and hold at most digits characters. from_chars must then consume
    // every character: "1F" gives 31, but "1FZ" stops before the Z and is refused.
    if (text.empty() || text.size() > digits)
        return false;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

} // namespace

ovdb::tstring textOf(std::string_view bytes, const ovdb::DxfTextDecoder& decoder) {
    // Caret decoding runs only when a caret is present. After it, only text that needs decoding
    // goes through the decoder's utf8 step, before fromDisk turns it into host text.
    const std::string plain =
        bytes.find('^') == std::string_view::npos ? std::string(bytes) : ovdb::caretDecoded(bytes);
    return ov::os::fromDisk(ovdb::DxfTextDecoder::needsDecoding(plain) ? decoder.utf8(plain)
                                                                       : plain);
}

AcDbHandle handleOf(std::string_view value) {
    // Sixteen hexadecimal digits fill the 64-bit value, so a longer text is refused rather than
    // cut.
    const size_t kMaxDigits = 16;
    Adesk::UInt64 handle = 0;
    if (hexNumber(trimmedGroup(value), kMaxDigits, handle))
        return AcDbHandle(handle);
    // A value ends at a zero byte, as a record kept as it is writes it back.
    const size_t zero = value.find('\0');
    return zero != std::string_view::npos &&
                   hexNumber(trimmedGroup(value.substr(0, zero)), kMaxDigits, handle)
               ? AcDbHandle(handle)
               : AcDbHandle();
}

AcDbHandle recordHandle(const std::vector<DxfGroup>& record) {
    // The first handle group wins: code 5 (kDxfHandle) or 105. A record with neither gets a null
    // handle, so add() gives it a new one.
    for (const DxfGroup& group : record) {
        if (group.code == AcDb::kDxfHandle || group.code == 105)
            return handleOf(group.value);
    }
    return AcDbHandle();
}

bool isReadSection(std::string_view name) {
    // Only these six sections are read into objects; read() hands any other name to keepSection.
    for (std::string_view read :
         {"HEADER"sv, "CLASSES"sv, "TABLES"sv, "BLOCKS"sv, "ENTITIES"sv, "OBJECTS"sv})
        if (name == read)
            return true;
    return false;
}

/* A message of the reader, cut at its size. */
void formatMessage(MessageText& message, const TCHAR* format, va_list args) {
    _vsntprintf(message, sizeof message / sizeof message[0], format, args);
    // _vsntprintf leaves no ending zero when the text fills the buffer, so the last element is set
    // to zero by hand.
    message[sizeof message / sizeof message[0] - 1] = 0;
}

Acad::ErrorStatus DxfReader::advance() {
    // All state of the previous record is reset first, so a record that ends early or fails is
    // never mixed with the one before.
    m_record.clear();
    m_groupParts.clear();
    m_recordName = std::string_view();
    m_marked = false;
    // With no pending group 0, the file is done: the record stays empty, which read() takes as the
    // end of the file.
    if (!m_hasNext)
        return Acad::eOk;
    // The values are kept in one text for the record (the file is read in pieces) and
    // viewed once the record is whole.
    m_recordText = m_nextStartText;
    // The start group's value views a piece of the file that may already be gone. Its text was
    // copied into m_nextStartText, and the real view is rebuilt from m_recordText below.
    m_nextStart.value = std::string_view();
    m_record.push_back(m_nextStart);
    std::vector<size_t>& ends = m_valueEnds;
    // ends[i] is the offset in m_recordText where the value of m_record[i] ends. Entry 0 is the
    // end of the record's name.
    ends.assign(1, m_recordText.size());
    m_hasNext = false;
    Acad::ErrorStatus status = Acad::eOk;
    DxfGroup group;
    // A record named EOF reads no groups, so bytes after it are never parsed or reported.
    bool more = trimmedGroup(m_recordText) != "EOF"; // what follows EOF is no drawing
    while (more) {
        switch (m_groups->next(group)) {
        case ovdb::DxfGroups::kEnd:
            more = false;
            // kEnd also comes when reading fails. Only then is a file error raised; a clean end
            // just ends the record.
            if (m_groups->failed())
                status =
                    ovdb::fileError(Acad::eFileAccessErr, _T("%s: cannot be read"), m_fileName);
            break;
        case ovdb::DxfGroups::kBadCode:
            m_record.clear();
            // On a malformed group the record is cleared, so no half-read record is left for a
            // caller to use.
            return error(m_groups->line(), Acad::eInvalidDxfCode, _T("bad group code"));
        case ovdb::DxfGroups::kNoValue:
            m_record.clear();
            return error(m_groups->line(), Acad::eBadDxfSequence,
                         _T("the file ends after a group code"));
        case ovdb::DxfGroups::kGroup:
            if (group.code == 0) {
                m_nextStart = group;
                // The next record's name is copied because the group's view into the file's piece
                // will not outlive the next read.
                m_nextStartText.assign(group.value.data(), group.value.size());
                m_hasNext = true;
                more = false;
                break;
            }
            // Values are appended one after another. The views are made only after the loop,
            // because appending may move the text's storage.
            m_recordText.append(group.value.data(), group.value.size());
            ends.push_back(m_recordText.size());
            m_record.push_back(group);
            // m_marked notes whether any subclass marker (100) appears, which tells a file with
            // markers from one without.
            m_marked = m_marked || group.code == AcDb::kDxfSubclass;
            break;
        }
    }
    size_t begin = 0;
    for (size_t i = 0; i < m_record.size(); ++i) {
        // Example: ends {4, 7} over "LINEabc" give "LINE" for group 0 and "abc" for group 1.
        std::string_view value(m_recordText.data() + begin, ends[i] - begin);
        // A text ends at a zero byte, as the texts of the objects read do: a record kept as it
        // is keeps no more of it.
        if (acutGroupCodeType(m_record[i].code) == RTSTR)
            value = value.substr(0, value.find('\0'));
        // A subclass marker is a name: blanks around it are none of it, for the classes that
        // read the record and for a record kept as it is alike.
        if (m_record[i].code == AcDb::kDxfSubclass)
            value = trimmedGroup(value);
        m_record[i].value = value;
        begin = ends[i];
    }
    // The name is the trimmed value of the opening group 0, such as "SECTION" or "LINE". It is
    // empty only when no record was read.
    m_recordName = m_record.empty() ? std::string_view() : trimmedGroup(m_record[0].value);
    return status;
}

AcDbObjectId DxfReader::handleId(std::string_view value) {
    AcDbHandle handle = handleOf(value);
    AcDbObjectId id;
    if (!handle.isNull())
        m_fresh->getAcDbObjectId(id, true, handle);
    return id;
}

Acad::ErrorStatus DxfReader::items(const DxfGroup* begin, const DxfGroup* end,
                                   const resbuf** list) {
    *list = nullptr;
    // All item buffers are rebuilt per call. The list handed out stays valid only until the next
    // call.
    m_items.clear();
    m_itemTexts.clear();
    m_itemChunks.clear();
    m_itemPlaces.clear();
    m_itemGroups.clear();
    m_pointsApart = false;
    for (const DxfGroup* pair = begin; pair < end; ++pair) {
        // Once pointApart has run, groups it took as another point's y or z are skipped, not read
        // as items of their own.
        if (m_pointsApart && m_pointTaken[(size_t)(pair - begin)] != 0)
            continue; // the y or z of a point before
        const int code = pair->code;
        resbuf item{};
        item.restype = (short)code;
        size_t place = kNoPlace;
        bool good = true;
        long long integer = 0;
        // first keeps the point's x group, so errors name the x line and m_itemGroups maps a point
        // item back to its x group.
        const DxfGroup* first = pair;
        switch (acutGroupCodeType(code)) {
        case RTSTR:
            place = m_itemTexts.size();
            appendText(pair->value, m_decoder, m_itemTexts);
            break;
        case RT3DPOINT:
            good = ovdb::dxfReal(pair->value, item.resval.rpoint[0]);
            // The fast path needs the y right after x, not yet taken, and a z that is either right
            // after y or absent. Otherwise pointApart searches for y and z.
            if (!good || pair + 1 == end || pair[1].code != code + 10 ||
                (m_pointsApart && m_pointTaken[(size_t)(pair + 1 - begin)] != 0) ||
                zApart(pair, end)) {
                good = good && pointApart(begin, end, pair, item.resval.rpoint);
                break;
            }
            // Two-dimensional points (no z group) are points at z 0.
            for (int axis = 1; axis < 3 && good; ++axis) {
                // This assumes every z stays between its x and the next x of the same code; zApart
                // already sent other cases to pointApart. Example: 10,20,30 fills x, y, z;
                // 10,20,40 leaves z at 0 from item{}.
                if (pair + 1 < end && pair[1].code == code + 10 * axis &&
                    (!m_pointsApart || m_pointTaken[(size_t)(pair + 1 - begin)] == 0)) {
                    ++pair;
                    good = ovdb::dxfReal(pair->value, item.resval.rpoint[axis]);
                }
            }
            break;
        case RTREAL:
            // Degrees in the file, radians here.
            good = ovdb::isAngleGroup(code)
                       ? ovdb::angleFromDegrees(std::string(trimmedGroup(pair->value)),
                                                item.resval.rreal)
                       : ovdb::dxfReal(pair->value, item.resval.rreal);
            break;
        case RTSHORT:
            // A value out of the 16-bit range is refused as a bad value, not cut down to fit.
            good = ovdb::dxfInteger(pair->value, integer) && integer >= -32768 && integer <= 32767;
            item.resval.rint = (short)integer;
            break;
        case RTLONG:
            good = ovdb::dxfInteger(pair->value, integer) && integer >= INT32_MIN &&
                   integer <= INT32_MAX;
            item.resval.rlong = (Adesk::Int32)integer;
            break;
        case RTINT64:
            good = ovdb::dxfInteger(pair->value, integer);
            item.resval.mnInt64 = integer;
            break;
        case RTBINARY: {
            std::string_view hex = trimmedGroup(pair->value);
            const size_t kMaxChunk = 32767;
            // clen is a short, so a chunk may hold at most 32767 bytes, that is, 65534 hexadecimal
            // digits.
            good = hex.size() / 2 <= kMaxChunk;
            place = m_itemChunks.size();
            item.resval.rbinary.clen = (short)(hex.size() / 2);
            if (good) {
                m_itemChunks.resize(place + hex.size() / 2);
                good = ovdb::decodeHexChunk(hex, (unsigned char*)m_itemChunks.data() + place);
            }
            break;
        }
        case RTENAME:
            // Handle groups become entity names through handleId, so a handle not read yet still
            // names the object it will be.
            ovdb::nameFromId(handleId(pair->value), item.resval.rlname);
            break;
        default:
            // A code whose type none of these cases reads makes the whole record fail.
            good = false;
            break;
        }
        if (!good)
            return error(first->line, Acad::eBadDxfSequence, _T("bad value of group %d"), code);
        m_items.push_back(item);
        m_itemPlaces.push_back(place);
        // m_itemGroups maps each item to the index of its first group from begin. filedIn uses it
        // to turn the filer's unplaced item back into a group.
        m_itemGroups.push_back((size_t)(first - begin));
    }
    // The texts and chunks are whole now: the items point into them, and each to the next.
    for (size_t i = 0; i < m_items.size(); ++i) {
        // The pointers are set only now because m_items, m_itemTexts and m_itemChunks may have
        // moved while they grew.
        resbuf& item = m_items[i];
        item.rbnext = i + 1 < m_items.size() ? &m_items[i + 1] : nullptr;
        if (m_itemPlaces[i] == kNoPlace)
            continue;
        if (acutGroupCodeType(item.restype) == RTSTR)
            item.resval.rstring = &m_itemTexts[m_itemPlaces[i]];
        else
            item.resval.rbinary.buf = &m_itemChunks[m_itemPlaces[i]];
    }
    *list = m_items.empty() ? nullptr : m_items.data();
    return Acad::eOk;
}

bool DxfReader::zApart(const DxfGroup* x, const DxfGroup* end) const {
    const int code = x->code;
    // A z right after the y is the plain layout. A z found later, before the next x of the same
    // code, means the point is spread out and needs pointApart.
    if (x + 2 < end && x[2].code == code + 20)
        return false;
    for (const DxfGroup* group = x + 2; group < end && group->code != code; ++group) {
        if (group->code == code + 20)
            return true;
    }
    return false;
}

bool DxfReader::pointApart(const DxfGroup* begin, const DxfGroup* end, const DxfGroup* x,
                           double point[3]) {
    const int code = x->code;
    // Some writers give every x, then every y and z: an x takes the first y and z after it
    // (up to the next x of its code) that no point before took.
    if (!m_pointsApart)
        m_pointTaken.assign((size_t)(end - begin), 0);
    m_pointsApart = true;
    for (int axis = 1; axis < 3; ++axis) {
        const DxfGroup* found = x + 1;
        // Example: 10,11,20,21,30,31. The 10 takes the 20 and 30 after it; the 11 skips nothing
        // taken and takes the 21 and 31. All four are then skipped in items().
        while (found < end && found->code != code &&
               (found->code != code + 10 * axis || m_pointTaken[(size_t)(found - begin)] != 0))
            ++found;
        // A missing y fails (axis 1 returns false). A missing z leaves a two-dimensional point at
        // z 0 (axis 2 returns true).
        if (found == end || found->code == code)
            return axis == 2;
        m_pointTaken[(size_t)(found - begin)] = 1;
        if (!ovdb::dxfReal(found->value, point[axis]))
            return false;
    }
    return true;
}

void DxfReader::seedAboveFile() {
    // The scan runs at most once per reader, on the first object added without a handle.
    if (!m_handseedSet) {
        Adesk::UInt64 highest = 0;
        std::FILE* again =
            m_text == nullptr ? std::fopen(ov::os::nativePath(m_fileName).c_str(), "rb") : nullptr;
        if (m_text != nullptr || again != nullptr) {
            ovdb::DxfGroups all =
                again != nullptr ? ovdb::DxfGroups(again) : ovdb::DxfGroups(*m_text);
            DxfGroup group;
            // The header's handle ($HANDSEED, a group 5) names no record: the seed is not
            // raised above it. The handles a kept section names are kept from new objects
            // too: a record there naming none of the file's is left out, not given another.
            bool inHeader = false, atSection = false, inKept = false;
            while (all.next(group) == ovdb::DxfGroups::kGroup &&
                   !(group.code == 0 && trimmedGroup(group.value) == "EOF")) {
                // A group 2 names a section only right after a 0 SECTION group. HEADER holds until
                // the next group 0, and a kept section holds until its ENDSEC.
                const bool named = atSection && group.code == 2;
                inHeader = group.code != 0 &&
                           (inHeader || (named && trimmedGroup(group.value) == "HEADER"));
                inKept = (inKept && !(group.code == 0 && trimmedGroup(group.value) == "ENDSEC")) ||
                         (named && !isReadSection(trimmedGroup(group.value)));
                atSection = group.code == 0 && trimmedGroup(group.value) == "SECTION";
                // Handle groups of every record count, except the header's. Inside a kept section,
                // every handle code counts, so new objects never take a handle kept text may point
                // at.
                if (((group.code == AcDb::kDxfHandle || group.code == 105) && !inHeader) ||
                    (inKept && ovdb::isHandleGroupCode(group.code)))
                    highest = std::max(highest, handleOf(group.value).value());
            }
        }
        if (again != nullptr)
            fclose(again);
        // The seed never goes down: it is one above the highest handle found, or the current seed
        // if that is higher.
        m_fresh->setHandseed(AcDbHandle(std::max(highest + 1, m_fresh->handseed().value())));
        m_handseedSet = true;
    }
}

Acad::ErrorStatus DxfReader::add(AcDbObject* object, AcDbHandle handle, AcDbObjectId& id) {
    // The seed is raised before the first object added without a handle, so that object never
    // takes a handle some record later in the file holds.
    if (handle.isNull())
        seedAboveFile();
    Acad::ErrorStatus status = handle.isNull() ? m_fresh->addAcDbObject(id, object)
                                               : m_fresh->addAcDbObject(id, object, handle);
    // A failed add deletes the object here, so callers must not use it afterwards. The failure is
    // reported as a handle used twice.
    if (status != Acad::eOk) {
        delete object;
        return error(line(), Acad::eBadDxfSequence, _T("handle used twice"));
    }
    // Group objects added are listed in m_groupIds; groups() hands the list to takeOver.
    if (hasKind(object, kDxfGroupKind))
        m_groupIds.push_back(id);
    return Acad::eOk;
}

bool DxfReader::filedIn(AcDbObject* object, const DxfGroup* begin, const DxfGroup* end,
                        Acad::ErrorStatus& status) {
    m_unplacedGroup = kNoGroup;
    m_unplacedItem = nullptr;
    const resbuf* list = nullptr;
    status = items(begin, end, &list);
    if (status != Acad::eOk)
        return false;
    AcDbDxfFiler filer(AcDb::kFileFiler, m_fresh);
    filer.viewItems(list);
    // A record without a subclass marker, as in files before release 13, has the filer's markers
    // made optional, so classes can read it without them.
    bool markers = false;
    for (const DxfGroup* group = begin; group < end && !markers; ++group)
        markers = group->code == AcDb::kDxfSubclass;
    filer.setMarkersOptional(!markers);
    // m_binaryBody is non-null only while readOwnBodies reads a body back; every other record is
    // read with no binary body.
    filer.setBinaryBodyRead(m_binaryBody);
    const bool read = object->dxfIn(&filer) == Acad::eOk;
    const resbuf* unplaced = filer.unplacedItem();
    // The unplaced item is mapped back to a group only when it points into this call's items.
    if (unplaced != nullptr && unplaced >= m_items.data() &&
        unplaced < m_items.data() + m_items.size()) {
        m_unplacedGroup = m_itemGroups[(size_t)(unplaced - m_items.data())];
        m_unplacedItem = unplaced;
    }
    if (!read) {
        status = error(begin != end ? begin->line : line(), filer.filerStatus(), _T("%s"),
                       filer.errorMessage());
        return false;
    }
    // A record read without error but with items left over returns false while status stays eOk.
    // readRecord ignores the result; readOwnBodies treats it as refused.
    return filer.atEOF();
}

/* Reads the record at m_next into a new object of the class, added to the fresh database
 * under its handle (a new one when it has none), and closes it; id is its id. */
Acad::ErrorStatus DxfReader::readRecord(AcRxClass* objectClass, AcDbObjectId& id) {
    AcDbObject* object = AcDbObject::cast(objectClass->create());
    if (object == nullptr)
        return error(line(), Acad::eUnknownClass, _T("class %s makes no objects"),
                     objectClass->name());
    // The object is added under the record's handle before it reads its groups, so a failure to
    // add stops the record before any reading.
    Acad::ErrorStatus status = add(object, recordHandle(m_record), id);
    if (status != Acad::eOk)
        return status;
    filedIn(object, m_record.data() + 1, m_record.data() + m_record.size(), status);
    // The object is closed whether or not it read its groups. On success the reader moves on to
    // the next record.
    object->close();
    return status != Acad::eOk ? status : advance();
}

void DxfReader::reportProxies() const {
    for (const ovdb::tstring& text : m_notes)
        ovrx_print(text.c_str());
    for (const auto& readOver : m_readOver) {
        // Each line is cut at 300 characters and ended with a zero by hand, since _sntprintf may
        // leave none when it cuts.
        TCHAR line[300];
        _sntprintf(line, 300,
                   _T("%s: group %d of %s records is not one this host reads (read over).\n"),
                   m_fileName, readOver.second, textOf(readOver.first, m_decoder).c_str());
        line[299] = 0;
        ovrx_print(line);
    }
    // Each set of kept names is printed with its own format, one line per name, in the set's
    // sorted order.
    const struct {
        const std::set<std::string>& names;
        const TCHAR* format;
    } kept[] = {
        {m_proxyTypes, _T("%s: records of type %s are kept as they are (drawn as nothing).\n")},
        {m_keptObjectTypes, _T("%s: records of type %s are kept as they are.\n")},
        {m_keptTables,
         _T("%s: table %s is kept as it is, with its records (this host reads no such table).\n")},
    };
    for (const auto& kind : kept) {
        for (const std::string& name : kind.names) {
            TCHAR line[300];
            _sntprintf(line, 300, kind.format, m_fileName, textOf(name, m_decoder).c_str());
            line[299] = 0;
            ovrx_print(line);
        }
    }
}

void DxfReader::registerRecordApplications() {
    const int kApplications = 3; // the slot of the APPID table
    // The names are gathered from every table's records before any APPID record is added, so no
    // table's record list changes while it is walked.
    std::vector<ovdb::tstring> names;
    for (AcDbObjectId tableId : m_tables) {
        auto* table = AcDbSymbolTable::cast(ovdb::peek(tableId));
        for (int i = 0; table != nullptr && i < table->recordIds().length(); ++i) {
            ovdb::OpenForFiling record(table->recordIds()[i]);
            ovdb::Chain xdata(record.status() == Acad::eOk ? record.object()->xData() : nullptr);
            for (const resbuf* item = xdata.get(); item != nullptr; item = item->rbnext)
                if (item->restype == AcDb::kDxfRegAppName)
                    names.push_back(item->resval.rstring);
        }
    }
    for (const ovdb::tstring& name : names)
        ensureRecord(kApplications, name.c_str(), new AcDbRegAppTableRecord);
}

Acad::ErrorStatus DxfReader::read() {
    DxfGroup first;
    const ovdb::DxfGroups::Result result = m_groups->next(first);
    // The first group must be 0 SECTION. A bad code there is reported as an invalid code; anything
    // else as a bad sequence.
    if (result != ovdb::DxfGroups::kGroup || first.code != 0 ||
        trimmedGroup(first.value) != "SECTION")
        return error(m_groups->line(),
                     result == ovdb::DxfGroups::kBadCode ? Acad::eInvalidDxfCode
                                                         : Acad::eBadDxfSequence,
                     _T("not a DXF file (%s)"),
                     result == ovdb::DxfGroups::kBadCode ? _T("bad group code")
                                                         : _T("no SECTION at its start"));
    m_nextStart = first;
    m_nextStartText.assign(first.value.data(), first.value.size());
    m_hasNext = true;
    Acad::ErrorStatus status = advance();
    while (status == Acad::eOk && at("SECTION")) {
        // m_record[1] must be the group 2 that names the section.
        if (m_record.size() < 2 || m_record[1].code != 2)
            return error(line(), Acad::eBadDxfSequence, _T("section without a name"));
        const std::string name(trimmedGroup(m_record[1].value));
        const size_t start = line();
        // HEADER and kept sections get the SECTION record itself. The read sections below first
        // step past it to their first record.
        if (name == "HEADER") {
            status = header();
        } else if (!isReadSection(name)) {
            status = keepSection(name);
        } else {
            status = advance();
            if (status != Acad::eOk)
                return status;
            if (name == "CLASSES")
                status = classes();
            else if (name == "TABLES")
                status = tables();
            else if (name == "BLOCKS" || name == "ENTITIES") {
                // makeMissing(false) runs before blocks and entities are read. A second call with
                // true runs after EOF.
                status = makeMissing(false);
                if (status == Acad::eOk)
                    status = name == "BLOCKS" ? blocks() : records(true, AcDbObjectId());
            } else if (name == "OBJECTS")
                status = records(false, AcDbObjectId());
        }
        // Records a section reader did not take are read over until the section's ENDSEC. A
        // section that runs into EOF or another SECTION fails the check below.
        while (status == Acad::eOk && !m_record.empty() && !at("ENDSEC") && !at("EOF") &&
               !at("SECTION"))
            status = advance(); // records a section read leaves
        if (status != Acad::eOk)
            return status;
        // An empty record means the file ended inside the section, reported at the current line.
        // Otherwise the ENDSEC is missing, reported at the section's start line.
        if (!at("ENDSEC"))
            return error(m_record.empty() ? line() : start, Acad::eBadDxfSequence,
                         m_record.empty() ? _T("the file ends inside a section")
                                          : _T("section without its ENDSEC"));
        status = advance();
    }
    if (status != Acad::eOk)
        return status;
    // After the loop the record must be EOF. An empty record means the file stopped first; any
    // other record stands outside every section.
    if (!at("EOF"))
        return error(line(), Acad::eBadDxfSequence,
                     m_record.empty() ? _T("the file ends without EOF")
                                      : _T("a record outside every section"));
    status = makeMissing(true);
    if (status != Acad::eOk)
        return status;
    registerRecordApplications();
    dropPointersToNothing();
    ownListedObjects();
    // readOwnBodies runs before keepSections: it removes the bodies it read back from the kept
    // sections' groups and notes them, and keepSections notes the rest.
    readOwnBodies();
    keepSections();
    ovdb::pointLayoutsAtBlocks(m_fresh, m_blockLayouts);
    for (const ovdb::KeptHeaderVariable& variable : m_header) {
        // Only header variables this host knows are set on the database, and a value one refuses
        // fails the read. keepReadHeaderVariables then takes every variable read.
        const ovdb::HeaderVariable* known = ovdb::findHeaderVariable(variable.name.c_str());
        if (known != nullptr && known->set(m_fresh, variable.value.get()) != Acad::eOk)
            return error(line(), Acad::eBadDxfSequence, _T("bad value of %s"),
                         variable.name.c_str());
    }
    ovdb::keepReadHeaderVariables(m_fresh, std::move(m_header));
    return Acad::eOk;
}

} // namespace ovdb::dxfin

Acad::ErrorStatus AcDbDatabase::dxfIn(const TCHAR* fileName) {
    ovdb::clearFileError();
    std::FILE* file = fileName != nullptr && fileName[0] != 0
                          ? std::fopen(ov::os::nativePath(fileName).c_str(), "rb")
                          : nullptr;
    // Only the first kBinaryDxfSentinelSize bytes are read, which is enough for isBinaryDxf to
    // tell binary from text.
    std::vector<unsigned char> start(ovdb::kBinaryDxfSentinelSize);
    if (file != nullptr) {
        start.resize(std::fread(start.data(), 1, start.size(), file));
        // A file that opens but fails to read is treated as one that did not open.
        if (std::ferror(file) != 0) {
            std::fclose(file);
            file = nullptr;
        }
    }
    if (file == nullptr) {
        // readWholeFile is called only for its status, which names why the file cannot be read. If
        // it succeeds anyway, a plain access error is returned.
        std::vector<unsigned char> bytes; // the whole-file reader names the reason
        Acad::ErrorStatus status = ovdb::readWholeFile(fileName, bytes);
        return status != Acad::eOk
                   ? status
                   : ovdb::fileError(Acad::eFileAccessErr, _T("%s: cannot be read"), fileName);
    }
    // The arena is sized from the open file, before a binary file is closed.
    const size_t arenaBytes = ovdb::drawingArenaBytes(file);
    // Text DXF is read in pieces; binary DXF is turned into text first.
    std::string converted;
    const bool binary = ovdb::isBinaryDxf(start);
    if (binary) {
        // A binary file is read whole and turned into DXF text. The reader then gets that text and
        // no file.
        std::fclose(file);
        file = nullptr;
        std::vector<unsigned char> bytes;
        Acad::ErrorStatus status = ovdb::readWholeFile(fileName, bytes);
        if (status != Acad::eOk)
            return status;
        std::string message;
        if (!ovdb::binaryDxfText(bytes, converted, message))
            return ovdb::fileError(Acad::eBadDxfSequence, _T("%s: %s"), fileName,
                                   ov::os::fromDisk(message).c_str());
    } else {
        // A text file is read again from its start, since the sentinel bytes were already read.
        std::rewind(file);
    }
    Acad::ErrorStatus status = Acad::eOk;
    {
        // The arena scope ends with the reader, before the file is closed.
        ovdb::ObjectArenaScope arena(arenaBytes);
        ovdb::dxfin::DxfReader reader(fileName, binary ? &converted : nullptr, file);
        status = reader.read();
        if (status == Acad::eOk) {
            // The fresh database's objects reach this database only after a read without errors. A
            // failed read leaves this database as it was.
            ovdb::takeOver(this, reader.handOver(), reader.groups(), fileName);
            reader.reportProxies();
        }
    }
    if (file != nullptr)
        std::fclose(file);
    return status;
}
