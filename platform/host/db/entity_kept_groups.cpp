/* entity_kept_groups.cpp - the kept groups of an entity: their items in DXF and their filing in
 * the binary drawing file. */
#include "entity_kept_groups.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>

#include "db_dxffiler.h"
#include "db_internal.h"
#include "drawing_files.h"

namespace {

// A handle's text: at most 16 hex digits and the terminator.
const size_t kHandleTextSize = 17;
// The radix given to from_chars below, so the handle's text is read as hex digits.
const int kHex = 16;

/* Reads the text of a kept record handle (hex digits) into handle, where the filer holds it;
 * false, the record corrupt, when it is none (the null handle is never filed). */
bool readRecordHandle(AcDbDwgFiler* filer, AcDbHandle& handle) {
    const char* text = nullptr;
    Adesk::UInt32 size = 0;
    // Takes the text where the filer holds it, with its length in size; a failed read answers
    // false and leaves the filer's status as it is.
    if (filer->readStringInPlace(&text, &size) != Acad::eOk)
        return false;
    Adesk::UInt64 value = 0;
    // from_chars must use up the whole text: trailing non-digits leave read.ptr short of the end,
    // and a value beyond 64 bits sets read.ec to result_out_of_range.
    const std::from_chars_result read = std::from_chars(text, text + size, value, kHex);
    // Refused: an empty text, one of 17 or more characters, a parse failure, trailing characters,
    // or zero; so "1A2" gives 418, while "0" and "00000000000000001" both make the record corrupt.
    if (size == 0 || size >= kHandleTextSize || read.ec != std::errc() || read.ptr != text + size ||
        value == 0) {
        filer->setFilerStatus(Acad::eDwgCorrupt);
        return false;
    }
    // Only now is handle set, so a refused text leaves the caller's handle as it was.
    handle = AcDbHandle(value);
    return true;
}

const int kDimensionStyleHandle = 105;
// Palette indices run below by layer's; a true colour is the word's low 24 bits.
const Adesk::UInt32 kRgbMask = 0xFFFFFF;

/* Whether a group of the code keeps as a value of its type: texts, object pointers, reals and
 * 16-, 32- and 64-bit numbers, with points and binary chunks too where asked, below the
 * comment's code. */
bool isKeptType(int code, bool pointsAndChunks) {
    const int kComment = 999;
    // The type comes from acutGroupCodeType, so a code is kept only when its type is a listed one
    // and the code lies in 1..998: 0, negative codes and 999 upward never are.
    switch (acutGroupCodeType(code)) {
    case RTSTR:
    case RTENAME:
    case RTREAL:
    case RTSHORT:
    case RTLONG:
    case RTINT64:
        return code > 0 && code < kComment;
    case RT3DPOINT:
    case RTBINARY:
        // Points and binary chunks pass only when pointsAndChunks is set: isKeptRecordCode asks
        // for them, isKeptUnreadCode does not, and isKeptClassPartCode adds back the points alone.
        return pointsAndChunks && code > 0 && code < kComment;
    default:
        // Any other type answers false, so no predicate built on this one keeps such a group.
        return false;
    }
}

/* True for a kept colour group: a palette index or a true colour. */
bool isKeptColorGroup(const ovdb::KeptDxfGroup& group) {
    // keepIndexOfTrueColor removes the groups of both codes together through this test.
    return group.code == AcDb::kDxfColor || group.code == AcDb::kDxfColorRGB;
}

} // namespace

namespace ovdb {

// Exactly the twelve listed codes answer true, whatever their type, unlike isKeptUnreadCode.
bool isKeptEntityCode(int code) {
    switch (code) {
    case AcDb::kDxfHandle:
    case AcDb::kDxfLinetypeName:
    case AcDb::kDxfColor:
    case AcDb::kDxfColorRGB:
    case kDxfShadowMode:
    case kDxfMaterialId:
    case kDxfVisualStyleId:
    case AcDb::kDxfLineWeight:
    case kDxfPlotStyleType:
    case kDxfPlotStyleId:
    case kDxfColorName:
    case kDxfTransparency:
        return true;
    default:
        return false;
    }
}

// The twelve listed codes never count, the handle, linetype name and colours included though
// isKeptEntityCode takes them; any other code counts when isKeptType takes it without points or
// chunks, e.g. a real at 40 but not a point at 10.
bool isKeptUnreadCode(int code) {
    const int kPaperSpaceFlag = 67;
    switch (code) {
    case AcDb::kDxfHandle:
    case AcDb::kDxfLinetypeName:
    case AcDb::kDxfLayerName:
    case AcDb::kDxfLinetypeScale:
    case AcDb::kDxfVisibility:
    case AcDb::kDxfColor:
    case kPaperSpaceFlag:
    case AcDb::kDxfSubclass:
    case AcDb::kDxfControlString:
    case kDimensionStyleHandle:
    case AcDb::kDxfSoftPointerId:
    case AcDb::kDxfColorRGB:
        return false;
    default:
        return isKeptType(code, false);
    }
}

// A 3D point code in 1..998 passes here whether or not isKeptUnreadCode takes it; binary chunks
// stay out.
bool isKeptClassPartCode(int code) {
    return isKeptUnreadCode(code) ||
           (acutGroupCodeType(code) == RT3DPOINT && isKeptType(code, true));
}

bool isSequenceEndCode(int code) {
    switch (code) {
    case AcDb::kDxfLinetypeName:
    case AcDb::kDxfLinetypeScale:
    case AcDb::kDxfVisibility:
    case AcDb::kDxfColor:
    case AcDb::kDxfLineWeight:
    case AcDb::kDxfColorRGB:
    case kDxfColorName:
    case kDxfTransparency:
        return true;
    default:
        return false;
    }
}

// The marker code is added so that the markers dividing the class parts are kept with their
// groups.
bool isKeptByEntities(int code) {
    return isKeptEntityCode(code) || isKeptClassPartCode(code) || code == AcDb::kDxfSubclass;
}

// Groups before the first marker form the common part; the answer is groups.size() when no marker
// is kept, e.g. codes {5, 100, 40} give 1 and {5, 40} give 2.
size_t classPartStart(const std::vector<KeptDxfGroup>& groups) {
    size_t at = 0;
    while (at < groups.size() && groups[at].code != AcDb::kDxfSubclass)
        ++at;
    return at;
}

namespace {

/* The end of the part whose marker group is at start: the next marker, or the groups' end. */
size_t classPartEnd(const std::vector<KeptDxfGroup>& groups, size_t start) {
    // The search starts after start so the part's own marker does not end it; codes {100, 40, 100,
    // 10} give 2 from 0 and 4 from 2.
    size_t end = start + 1;
    while (end < groups.size() && groups[end].code != AcDb::kDxfSubclass)
        ++end;
    return end;
}

/* The place of the marker group of the kept part of the subclass and occurrence (the first
 * of that marker 0), or the groups' size. */
size_t classPartOf(const std::vector<KeptDxfGroup>& groups, const TCHAR* subclass,
                   size_t occurrence = 0) {
    // Walks from marker to marker; occurrence counts down only on a matching marker, so with
    // markers A, B, A and occurrence 1 the first A takes it to 0 and the second A is answered.
    for (size_t at = classPartStart(groups); at < groups.size(); at = classPartEnd(groups, at)) {
        if (groups[at].text == subclass && occurrence-- == 0)
            return at;
    }
    return groups.size();
}

} // namespace

// Only the first part of the subclass is replaced: its marker and groups are erased, and a
// non-empty own comes back as a new part at the end behind a fresh marker, so an empty own just
// drops the part.
std::vector<KeptDxfGroup> withClassPart(std::vector<KeptDxfGroup> groups, const TCHAR* subclass,
                                        std::vector<KeptDxfGroup> own) {
    const size_t at = classPartOf(groups, subclass);
    if (at != groups.size())
        groups.erase(groups.begin() + (std::ptrdiff_t)at,
                     groups.begin() + (std::ptrdiff_t)classPartEnd(groups, at));
    if (own.empty())
        return groups;
    groups.push_back(KeptDxfGroup{AcDb::kDxfSubclass, 0, AcDbObjectId(), subclass});
    groups.insert(groups.end(), std::make_move_iterator(own.begin()),
                  std::make_move_iterator(own.end()));
    return groups;
}

void addToClassPart(std::vector<KeptDxfGroup>& groups, const ClassPart& part, KeptDxfGroup group) {
    const TCHAR* subclass = part.marker.c_str();
    size_t at = classPartOf(groups, subclass, part.occurrence);
    // Each pass appends one marker of the subclass, so occurrence 2 with no such part kept appends
    // three markers and the group goes into the third.
    while (at == groups.size()) {
        groups.push_back(KeptDxfGroup{AcDb::kDxfSubclass, 0, AcDbObjectId(), subclass});
        at = classPartOf(groups, subclass, part.occurrence);
    }
    // Inserting at the part's end puts the new group after the part's earlier groups and before
    // any later part.
    groups.insert(groups.begin() + (std::ptrdiff_t)classPartEnd(groups, at), std::move(group));
}

Acad::ErrorStatus dxfOutFieldsWithClassParts(const AcDbObject* object, AcDbDxfFiler* filer,
                                             KeptPartsAt where) {
    const std::vector<KeptDxfGroup>& kept = ObjectAccess::keptDxfGroups(object);
    // Objects that are not entities, and entities that keep no class part, are written straight by
    // their class with nothing added.
    if (!object->isKindOf(AcDbEntity::desc()) || classPartStart(kept) == kept.size())
        return object->dxfOutFields(filer);
    // The class writes first into a second filer of the same type and database, so its items can
    // be sorted into parts before any reaches filer.
    AcDbDxfFiler fields(filer->filerType(), filer->database());
    const Acad::ErrorStatus status = object->dxfOutFields(&fields);
    if (status != Acad::eOk) {
        // The class's message goes as the argument of "%s", so a percent sign in it is not taken
        // as a format.
        filer->setError(status, _T("%s"), fields.errorMessage());
        return status;
    }
    // Each part the class wrote, by its marker and occurrence, with the codes written in it.
    using Part = std::pair<std::basic_string<TCHAR>, size_t>;
    std::map<Part, std::vector<int>> partCodes;
    std::map<std::basic_string<TCHAR>, size_t> occurrences;
    std::vector<Part> parts; // the part of each item (an empty marker before the first)
    Part part;
    for (const resbuf* item = fields.items(); item != nullptr; item = item->rbnext) {
        if (item->restype == AcDb::kDxfSubclass)
            part = Part(item->resval.rstring, occurrences[item->resval.rstring]++);
        else
            partCodes[part].push_back(item->restype);
        // parts is indexed like the items, each marker in the part it opens, so parts[at - 1]
        // below is the part that ends at the marker at.
        parts.push_back(part);
    }
    // The groups kept of each part, but those of a code the class wrote in that part.
    std::map<Part, std::vector<size_t>> keptOf;
    std::vector<size_t> unplaced; // those of parts the class did not write
    occurrences.clear();
    // Each kept part is matched with the class's part of the same marker and occurrence; a kept
    // group whose code the class wrote there is dropped, and the groups of parts the class did not
    // write go to unplaced.
    for (size_t at = classPartStart(kept); at < kept.size(); at = classPartEnd(kept, at)) {
        const Part keptPart(kept[at].text, occurrences[kept[at].text]++);
        const auto written = partCodes.find(keptPart);
        for (size_t i = at + 1; i < classPartEnd(kept, at); ++i) {
            if (written == partCodes.end())
                unplaced.push_back(i);
            else if (std::find(written->second.begin(), written->second.end(), kept[i].code) ==
                     written->second.end())
                keptOf[keptPart].push_back(i);
        }
    }
    const auto writeKept = [&](const std::vector<size_t>& groups) {
        for (size_t i : groups)
            dxfOutKeptGroup(filer, kept[i]);
    };
    // In their parts: each part's at its end; in the common part: all at the end of the
    // entity's part (at the first class marker after it).
    size_t at = 0;
    bool common = true;
    for (const resbuf* item = fields.items(); item != nullptr; item = item->rbnext, ++at) {
        const bool partEnds = item->restype == AcDb::kDxfSubclass && at > 0;
        // With kTheirParts a part's kept groups go just before the next marker, at the end of the
        // part they were kept for.
        if (partEnds && where == KeptPartsAt::kTheirParts) {
            writeKept(keptOf[parts[at - 1]]);
        } else if (partEnds && common && parts[at - 1].first == _T("AcDbEntity")) {
            // The map runs in order of marker name, then occurrence, not in the order the groups
            // were kept.
            for (const auto& [keptPart, groups] : keptOf)
                writeKept(groups);
            writeKept(unplaced);
            common = false;
        }
        filer->writeItem(*item);
    }
    if (where == KeptPartsAt::kTheirParts) {
        // at > 0 guards a class that wrote no items, where parts is empty; else at - 1 is the last
        // item, whose part no marker ended.
        if (at > 0)
            writeKept(keptOf[parts[at - 1]]);
        writeKept(unplaced);
    } else if (common) {
        for (const auto& [keptPart, groups] : keptOf)
            writeKept(groups);
        writeKept(unplaced);
    }
    // The single writes are not checked; the filer's status is the answer.
    return filer->filerStatus();
}

// For each code given, every kept group of it leaves the class parts and all the given ones of it
// go to the part of the first one kept; the common part is not touched.
void returnToClassParts(std::vector<KeptDxfGroup>& kept, std::vector<KeptDxfGroup> regiven) {
    for (size_t g = 0; g < regiven.size(); ++g) {
        const short code = regiven[g].code;
        const auto sameCode = [code](const KeptDxfGroup& group) { return group.code == code; };
        if (std::any_of(regiven.begin(), regiven.begin() + (std::ptrdiff_t)g, sameCode))
            continue; // given with the first of its code
        const size_t start = classPartStart(kept);
        const auto first = std::find_if(kept.begin() + (std::ptrdiff_t)start, kept.end(), sameCode);
        // A code with no kept group in the class parts has no part to go to, so its given groups
        // are dropped.
        if (first == kept.end())
            continue;
        // The part it stood in: its marker, and which of the parts of that marker.
        size_t marker = (size_t)(first - kept.begin());
        // The walk back stops at a marker: first lies at or after start, and kept[start] is one.
        while (kept[marker].code != AcDb::kDxfSubclass)
            --marker;
        ClassPart part{kept[marker].text, 0};
        // Counts earlier parts with the same marker: parts A, B, A with the group in the second A
        // give occurrence 1, which addToClassPart finds again after the erase.
        for (size_t at = start; at < marker; at = classPartEnd(kept, at))
            part.occurrence += kept[at].text == part.marker;
        kept.erase(std::remove_if(kept.begin() + (std::ptrdiff_t)start, kept.end(), sameCode),
                   kept.end());
        // The given groups of the code keep their order, each appended at the end of that part.
        for (size_t i = g; i < regiven.size(); ++i) {
            if (regiven[i].code == code)
                addToClassPart(kept, part, regiven[i]);
        }
    }
}

// The handle, shape name, kDimensionStyleHandle and soft pointer codes never count; markers and
// control strings do, points and binary chunks too.
bool isKeptRecordCode(int code) {
    switch (code) {
    case AcDb::kDxfHandle:
    case AcDb::kDxfShapeName:
    case kDimensionStyleHandle:
    case AcDb::kDxfSoftPointerId:
        return false;
    default:
        return isKeptType(code, true);
    }
}

void keepIndexOfTrueColor(std::vector<KeptDxfGroup>& kept, const AcCmEntityColor& color,
                          Adesk::Int16 index) {
    kept.erase(std::remove_if(kept.begin(), kept.end(), isKeptColorGroup), kept.end());
    // Old colour groups always go; new ones are kept only for a true colour whose index lies in
    // range and differs from the colour's own index.
    if (!color.isByColor() || index < kNoColorIndex || index > kByLayerColorIndex ||
        index == color.colorIndex())
        return;
    // The RGB group goes with the index so indexOfColor can tell whether the colour is still the
    // one the index was kept for; e.g. index 5 for 0x112233 keeps 62 = 5 and 420 = 0x112233, and
    // kNoColorIndex keeps the RGB group alone.
    if (index != kNoColorIndex)
        kept.push_back(KeptDxfGroup{AcDb::kDxfColor, index, AcDbObjectId(), {}});
    kept.push_back(KeptDxfGroup{
        AcDb::kDxfColorRGB, (Adesk::Int64)(color.color() & kRgbMask), AcDbObjectId(), {}});
}

Adesk::Int16 indexOfColor(const AcCmEntityColor& color, const std::vector<KeptDxfGroup>& kept) {
    if (!color.isByColor())
        return color.colorIndex();
    // For a true colour the last kept 62 and 420 groups are taken; -1 matches no masked colour.
    Adesk::Int64 index = kNoColorIndex, rgb = -1;
    for (const KeptDxfGroup& group : kept) {
        if (group.code == AcDb::kDxfColor)
            index = group.number;
        else if (group.code == AcDb::kDxfColorRGB)
            rgb = group.number;
    }
    // Kept 62 = 5 and 420 = 0x112233 answer 5 while the colour is 0x112233, and the colour's own
    // index once it becomes 0x445566; a matching RGB with no 62 kept answers kNoColorIndex.
    const bool asRead = rgb == (Adesk::Int64)(color.color() & kRgbMask) && index >= kNoColorIndex &&
                        index <= kByLayerColorIndex;
    return asRead ? (Adesk::Int16)index : color.colorIndex();
}

void takeEarlierIndexOfTrueColor(std::vector<KeptDxfGroup>& kept) {
    // Without a kept RGB group nothing changes; with one, only the 62 groups at kByLayerColorIndex
    // are removed.
    if (!hasKeptCode(kept, AcDb::kDxfColorRGB))
        return;
    kept.erase(std::remove_if(kept.begin(), kept.end(),
                              [](const KeptDxfGroup& group) {
                                  return group.code == AcDb::kDxfColor &&
                                         group.number == kByLayerColorIndex;
                              }),
               kept.end());
}

bool isKeptMarkerCode(int code) {
    // The record codes without the marker and control string codes, which isKeptRecordCode does
    // take.
    return isKeptRecordCode(code) && code != AcDb::kDxfSubclass && code != AcDb::kDxfControlString;
}

bool hasKeptCode(const std::vector<KeptDxfGroup>& groups, int code) {
    for (const KeptDxfGroup& group : groups) {
        if (group.code == code)
            return true;
    }
    return false;
}

KeptDxfGroup keptGroupOf(const resbuf& item) {
    // The value goes to the member its type uses; the others stay at zero, null or empty.
    KeptDxfGroup group{item.restype, 0, AcDbObjectId(), {}};
    switch (acutGroupCodeType(item.restype)) {
    case RTSTR:
        group.text = item.resval.rstring;
        break;
    case RTENAME:
        group.id = idFromName(item.resval.rlname);
        break;
    case RTREAL:
        group.real = item.resval.rreal;
        break;
    case RT3DPOINT:
        group.point.set(item.resval.rpoint[0], item.resval.rpoint[1], item.resval.rpoint[2]);
        break;
    case RTBINARY:
        group.bytes.assign(item.resval.rbinary.buf,
                           item.resval.rbinary.buf + std::max<int>(item.resval.rbinary.clen, 0));
        break;
    case RTLONG:
        group.number = item.resval.rlong;
        break;
    case RTINT64:
        group.number = item.resval.mnInt64;
        break;
    default:
        // Shorts, and any type not listed above, are taken from rint.
        group.number = item.resval.rint;
        break;
    }
    return group;
}

Acad::ErrorStatus dxfOutKeptGroup(AcDbDxfFiler* filer, const KeptDxfGroup& group) {
    switch (acutGroupCodeType(group.code)) {
    case RTSTR:
        return filer->writeItem(group.code, group.text.c_str());
    case RTENAME:
        // A pointer to an object of another drawing (a copy left it behind) or to an erased
        // one is not written: what is saved points at nothing the drawing does not hold.
        if (!group.id.isNull() &&
            (group.id.isErased() ||
             (filer->database() != nullptr && group.id.database() != filer->database())))
            return filer->filerStatus();
        return filer->writeItem(group.code, group.id);
    case RTREAL:
        return filer->writeItem(group.code, group.real);
    case RT3DPOINT:
        return filer->writeItem(group.code, group.point);
    case RTBINARY: {
        ads_binary chunk;
        // A chunk read by dwgInKeptGroups holds at most 32767 bytes, which fits the short length.
        chunk.clen = (short)group.bytes.size();
        chunk.buf = (char*)group.bytes.data();
        return filer->writeItem(group.code, chunk);
    }
    case RTLONG:
        // Groups of this type come from 32-bit values in keptGroupOf and dwgInKeptGroups, so
        // narrowing back loses nothing for them.
        return filer->writeItem(group.code, (Adesk::Int32)group.number);
    case RTINT64:
        return filer->writeItem(group.code, group.number);
    default:
        return filer->writeItem(group.code, (Adesk::Int16)group.number);
    }
}

Acad::ErrorStatus dwgOutKeptGroups(AcDbDwgFiler* filer, const std::vector<KeptDxfGroup>& groups,
                                   AcDbHandle recordHandle) {
    // The count includes the record handle, written last as one more group, so the reader meets it
    // like any other.
    filer->writeUInt32((Adesk::UInt32)(groups.size() + (recordHandle.isNull() ? 0 : 1)));
    for (const KeptDxfGroup& group : groups) {
        filer->writeInt16(group.code);
        switch (acutGroupCodeType(group.code)) {
        case RTSTR:
            filer->writeString(group.text.c_str());
            break;
        case RTENAME:
            filer->writeSoftPointerId(group.id);
            break;
        case RTREAL:
            filer->writeDouble(group.real);
            break;
        case RT3DPOINT:
            filer->writePoint3d(group.point);
            break;
        case RTBINARY:
            // A chunk carries its length before its bytes; the reader checks that length against
            // 32767 and the room left.
            filer->writeUInt32((Adesk::UInt32)group.bytes.size());
            filer->writeBytes(group.bytes.data(), (Adesk::UInt32)group.bytes.size());
            break;
        case RTLONG:
            filer->writeInt32((Adesk::Int32)group.number);
            break;
        case RTINT64:
            filer->writeInt64(group.number);
            break;
        default:
            filer->writeInt16((Adesk::Int16)group.number);
            break;
        }
    }
    if (!recordHandle.isNull()) {
        TCHAR text[kHandleTextSize];
        // The handle goes as text, at most 16 digits and the terminator, which readRecordHandle
        // parses back.
        recordHandle.getIntoAsciiBuffer(text, kHandleTextSize);
        filer->writeInt16(AcDb::kDxfHandle);
        filer->writeString(text);
    }
    return filer->filerStatus();
}

Acad::ErrorStatus dwgInKeptGroups(AcDbDwgFiler* filer, std::vector<KeptDxfGroup>& groups,
                                  AcDbHandle& recordHandle, bool (*isKept)(int code)) {
    // A group takes at least its code and a number.
    const size_t kLeastGroupBytes = 2 * sizeof(Adesk::Int16);
    Adesk::UInt32 count = 0;
    // Each group needs at least 4 bytes, so a count of 1000 is refused unless 4000 bytes remain.
    if (filer->readUInt32(&count) != Acad::eOk || !filer->hasRoomFor(count, kLeastGroupBytes))
        return filer->filerStatus();
    // No room is made ahead: most entities that keep groups keep only a record handle.
    std::vector<KeptDxfGroup> read;
    AcDbHandle handle;
    // Every failure returns at once, so groups and recordHandle change only after all count groups
    // are read well.
    for (Adesk::UInt32 i = 0; i < count; ++i) {
        KeptDxfGroup group{0, 0, AcDbObjectId(), {}};
        if (filer->readInt16(&group.code) != Acad::eOk)
            return filer->filerStatus();
        // The caller's isKept decides which codes a record may hold; any other code makes it
        // corrupt.
        if (!isKept(group.code)) {
            filer->setFilerStatus(Acad::eDwgCorrupt);
            return filer->filerStatus();
        }
        // The handle group does not join the groups: it goes to handle, a later one replacing an
        // earlier, and a record without one gives the default handle.
        if (group.code == AcDb::kDxfHandle) {
            if (!readRecordHandle(filer, handle))
                return filer->filerStatus();
            continue;
        }
        switch (acutGroupCodeType(group.code)) {
        case RTSTR: {
            TCHAR* text = nullptr;
            if (filer->readString(&text) != Acad::eOk)
                return filer->filerStatus();
            group.text = text;
            free(text);
            break;
        }
        case RTENAME:
            filer->readSoftPointerId(&group.id);
            break;
        case RTREAL:
            // Infinite and NaN values make the record corrupt, as do such point coordinates below.
            if (filer->readDouble(&group.real) == Acad::eOk && !std::isfinite(group.real))
                filer->setFilerStatus(Acad::eDwgCorrupt);
            break;
        case RT3DPOINT:
            if (filer->readPoint3d(&group.point) == Acad::eOk &&
                !(std::isfinite(group.point.x) && std::isfinite(group.point.y) &&
                  std::isfinite(group.point.z)))
                filer->setFilerStatus(Acad::eDwgCorrupt);
            break;
        case RTBINARY: {
            const Adesk::UInt32 kMaxChunk = 32767;
            Adesk::UInt32 size = 0;
            if (filer->readUInt32(&size) != Acad::eOk)
                break;
            // The same bound as the writer's short length; the room is checked before resize, so a
            // large length cannot size the buffer past the data left.
            if (size > kMaxChunk) {
                filer->setFilerStatus(Acad::eDwgCorrupt);
                break;
            }
            if (!filer->hasRoomFor(size, 1))
                break;
            group.bytes.resize(size);
            filer->readBytes(group.bytes.data(), size);
            break;
        }
        case RTLONG: {
            Adesk::Int32 number = 0;
            filer->readInt32(&number);
            group.number = number;
            break;
        }
        case RTINT64:
            filer->readInt64(&group.number);
            break;
        default: {
            Adesk::Int16 number = 0;
            filer->readInt16(&number);
            group.number = number;
            break;
        }
        }
        // The reads whose answers the switch ignores are caught here, before the group is taken.
        if (filer->filerStatus() != Acad::eOk)
            return filer->filerStatus();
        read.push_back(std::move(group));
    }
    groups = std::move(read);
    recordHandle = handle;
    return Acad::eOk;
}

} // namespace ovdb
