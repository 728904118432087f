/* entity_kept_groups.h - the DXF groups that entities keep as a file gave them without using
 * them (db_object.h): those of the shared entity part that the host does not model, and those
 * no reader of the entity's class reads; which groups they are, their items in DXF, and their
 * filing in the binary drawing file, where they follow the entity part. */
#pragma once

#include <vector>

#include "db_entity.h"
#include "db_filer.h"
#include "db_object.h"

namespace ovdb {

/* True for the codes of the groups an entity keeps: the handle a DXF file gave a record that
 * is no object of the drawing (5, record_handles.h), a linetype name as spelled (6), the
 * palette index a file gave beside a true colour with that colour (62 and 420, see
 * keepIndexOfTrueColor), shadow mode (284), material (347), visual style (348), lineweight (370),
 * plot style type (380), plot style (390), colour name (430), transparency (440). */
bool isKeptEntityCode(int code);
/* True for the codes of the groups an entity keeps when no reader of its classes takes them:
 * every code below the comment (999) whose value is a text, an integer, a real or an object,
 * other than the record's structure (0, 100, 102), its handle and owner (5, 105, 330) and the
 * groups the shared entity part reads (6, 8, 48, 60, 62, 67, 420): kept, these would be read
 * again as the entity's own. */
bool isKeptUnreadCode(int code);

/* True for the codes of the groups an entity's class keeps of its own part (those it reads
 * without modelling them): the codes isKeptUnreadCode keeps (a viewport's visual style, 348,
 * among them), and points. */
bool isKeptClassPartCode(int code);
/* True for the codes of the groups of a SEQEND record's entity part that the entity whose
 * records it ends keeps for it: linetype name (6), linetype scale (48), visibility (60),
 * colour (62), lineweight (370), true colour (420), colour name (430), transparency (440). Its
 * handle is kept apart (record_handles.h), its layer is its owner's. */
bool isSequenceEndCode(int code);

/* True for the codes an entity's kept groups hold: those isKeptEntityCode, isKeptUnreadCode
 * and isKeptClassPartCode keep, and the subclass marker (100) that opens the class's part
 * among them (classPartStart). */
bool isKeptByEntities(int code);

/* An entity's kept groups are those of its shared part, then those of its classes' parts: each
 * opened by a subclass marker group (100, the marker of the part the groups were read in, or of
 * the class that keeps them; the parts of one marker in the order of the record's), its groups
 * written at the end of that part. Answers the place of
 * the first marker, or the groups' size when there is none. */
size_t classPartStart(const std::vector<KeptDxfGroup>& groups);
/* The groups with the part of the subclass replaced by own (the part left out when own is
 * empty; added after the others when there was none). */
std::vector<KeptDxfGroup> withClassPart(std::vector<KeptDxfGroup> groups, const TCHAR* subclass,
                                        std::vector<KeptDxfGroup> own);
/* A part of an entity's record: its subclass marker and which of the record's parts of that
 * marker it is (0 the first: a text has two parts of one marker). An empty marker is the
 * entity's common part. */
struct ClassPart {
    std::basic_string<TCHAR> marker;
    size_t occurrence = 0;
};
/* Adds the group at the end of the kept part (parts of its marker, empty but for their marker
 * group, added after the others up to it when there are fewer). */
void addToClassPart(std::vector<KeptDxfGroup>& groups, const ClassPart& part, KeptDxfGroup group);
/* Where an entity's record has the groups kept of its classes' parts: in those parts (a file's
 * record), or at the end of the entity's common part (the record users read and give back, as
 * entget and entmod have it: there the common part reads them again, into their parts). */
enum class KeptPartsAt { kTheirParts, kCommonPart };
/* Writes the object's fields (its dxfOutFields) into the filer; an entity's kept groups of its
 * classes' parts go where says: at the end of the part of their marker (the first part of that
 * marker the first kept part of it, and so on; those of a part the record has no marker of at
 * the end of its fields), or at the end of the common part; but those of a code the class
 * wrote in their part itself (a viewport writes the groups it keeps of its part). Answers the
 * filer's status (the error of dxfOutFields with its message). */
Acad::ErrorStatus dxfOutFieldsWithClassParts(const AcDbObject* object, AcDbDxfFiler* filer,
                                             KeptPartsAt where = KeptPartsAt::kTheirParts);
/* The kept groups with the groups given again in the common part (regiven, as entmod gives
 * back what entget showed: codes of groups kept in the classes' parts) in the parts those codes
 * stood in, in place of the groups of those codes. */
void returnToClassParts(std::vector<KeptDxfGroup>& kept, std::vector<KeptDxfGroup> regiven);
/* True for the codes of the groups a table record keeps when its class does not read them:
 * every code below the comment (999) whose value is a text, an integer, a real, a point, a
 * binary chunk or an object (a later subclass marker and application groups in braces among
 * them), other than its handle and owner (5, 105, 330) and its name (2). Extended data
 * follows them. */
bool isKeptRecordCode(int code);
/* True for the codes of the groups a block keeps of its BLOCK and ENDBLK records: those a
 * table record keeps but subclass markers and application groups (100, 102). */
bool isKeptMarkerCode(int code);

/* The palette index a reader takes for a record that gives none: by layer. */
const Adesk::Int16 kByLayerColorIndex = 256;
/* No palette index: the record gave none beside its true colour. */
const Adesk::Int16 kNoColorIndex = -1;

/* Keeps the palette index a record gave beside its true colour (0 by block to
 * kByLayerColorIndex; kNoColorIndex where it gave none) in kept, with the true colour it stood
 * beside (as a 62 group, none for kNoColorIndex, and a 420 group), when it is not the nearest
 * index the palette gives: readers that show no true colours draw the index, and the file's
 * choice stays. Kept groups of those codes are replaced. */
void keepIndexOfTrueColor(std::vector<KeptDxfGroup>& kept, const AcCmEntityColor& color,
                          Adesk::Int16 index);
/* The palette index written for the colour: the one kept beside it while the colour is still
 * the true colour it was read with (kNoColorIndex where the record gave none: then none is
 * written), else colour.colorIndex(). */
Adesk::Int16 indexOfColor(const AcCmEntityColor& color, const std::vector<KeptDxfGroup>& kept);
/* Drawing files before ovdb::format::kColorIndexAsRead kept by layer's index beside a true
 * colour for a record that gave none (and for by block): read so, it is none. */
void takeEarlierIndexOfTrueColor(std::vector<KeptDxfGroup>& kept);

/* True when one of the groups has the code. */
bool hasKeptCode(const std::vector<KeptDxfGroup>& groups, int code);

/* The group an item of a kept code gives (its value as its code's type has it). */
KeptDxfGroup keptGroupOf(const resbuf& item);
/* Writes the group as the item of its code; a pointer to an erased object or to one of
 * another drawing than the filer's is left out. Answers the filer's status. */
Acad::ErrorStatus dxfOutKeptGroup(AcDbDxfFiler* filer, const KeptDxfGroup& group);

/* Writes the groups: their count, then each one's code and its value as its code's type
 * has it (a text, an object as a soft pointer, a real, a point, a binary chunk, a 64-, 32- or
 * 16-bit number), and last the entity's record handle (record_handles.h; none for the null
 * handle) as a group 5 with its hex text. Answers the filer's status. */
Acad::ErrorStatus dwgOutKeptGroups(AcDbDwgFiler* filer, const std::vector<KeptDxfGroup>& groups,
                                   AcDbHandle recordHandle = AcDbHandle());
/* Reads what dwgOutKeptGroups wrote: the group 5 (wherever it stands) into recordHandle (the
 * null handle without one), the others into groups; both replaced on success only. A count
 * the data cannot hold, a code isKept refuses, a real or point that is no finite number or a
 * group 5 that holds no handle makes the record corrupt (eDwgCorrupt). Answers the filer's
 * status. */
Acad::ErrorStatus dwgInKeptGroups(AcDbDwgFiler* filer, std::vector<KeptDxfGroup>& groups,
                                  AcDbHandle& recordHandle,
                                  bool (*isKept)(int code) = isKeptByEntities);

} // namespace ovdb
