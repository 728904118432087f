/* ed_select.h - selection sets: selecting entities by mode, point, window, polygon, fence and
 * filter list (acedSSGet), the set functions, wildcard matching, and the reactors told about
 * prompts and interactive selections (input-context reactors, selection-set filters).
 *
 * A selection-set name is a key of a live set and a check word; a freed or made-up name is
 * refused. At most 128 sets live at once. */
#pragma once

#include <string>

#include "db_entity.h"
#include "ed_export.h"
#include "rx_resbuf.h"

class AcApDocument;

/* Selects entities into a new set. Modes (a leading "_" is allowed, case does not matter):
 *   null or ""  with pt1 alone (a UCS ads_point): the entity passing through that point
 *               (within the pick box), picked without asking;
 *               without points, interactive: answers from the input (points, "W", "C",
 *               "WP", "CP", "F", "ALL", "L", "P", "R" remove, "A" add, entity and
 *               selection-set names a program passes; Enter ends); each batch is offered to the
 * document's selection filters and input-context reactors;
 *   ":n"        interactive, for nested selection: members are described with the block
 *               references around them (none for the entities of a layout);
 *   "X"         every main entity of the drawing;
 *   "W" / "C"   window / crossing between two corners pt1 and pt2 (UCS ads_point);
 *   "WP" / "CP" window / crossing polygon, "F" fence: pt1 is a resbuf list of RTPOINT or
 *               RT3DPOINT items (UCS);
 *   "L"         the last main entity; "P" the previous selection (still existing members).
 * A filter list (DXF codes with -4 groups) keeps only matching entities.
 * RTNORM with the new set; RTERROR (ERRNO not set, set untouched) for a bad mode, bad
 * points, a bad filter, no entity selected, or when 128 sets live already; RTCAN when the
 * interactive input ran out (nothing is kept). An interactive selection that selected
 * entities and then removed them all answers RTNORM with an empty set, which the caller
 * frees as any other. */
HOST_ED_API int acedSSGet(const TCHAR* mode, const void* pt1, const void* pt2, const resbuf* filter,
                          ads_name set);
/* With an entity: adds it to the set (a null set makes a new set of that entity); without
 * one (null): makes a new empty set (set ignored). RTNORM, or RTERROR for a bad name or a
 * bad set, or when 128 sets live already. Adding a member again keeps one entry. */
HOST_ED_API int acedSSAdd(const ads_name entity, const ads_name set, ads_name result);
/* Removes an entity from a set: RTNORM, or RTERROR when it is not a member or the set is
 * bad. */
HOST_ED_API int acedSSDel(const ads_name entity, const ads_name set);
/* Frees a set: RTNORM, or RTERROR for a bad or already freed set. */
HOST_ED_API int acedSSFree(const ads_name set);
/* The number of members: RTNORM with *length, or RTERROR for a bad set. */
HOST_ED_API int acedSSLength(const ads_name set, Adesk::Int32* length);
/* The entity name of member i (from 0): RTNORM, or RTERROR out of range or for a bad set. */
HOST_ED_API int acedSSName(const ads_name set, Adesk::Int32 i, ads_name entity);
/* How members were selected: for member i, a new list
 *   (method entity 0 point-data) followed by the entity's containers, innermost first,
 * where method is 0 (by program), 1 (pick), 2 (window), 3 (crossing), 4 (fence) and the
 * point data is (0 point) for a pick, else absent. For i -1 a list of such lists, one per
 * member. The caller releases it. RTNORM, or RTERROR for a bad set or index. */
HOST_ED_API int acedSSNameX(resbuf** result, const ads_name set, Adesk::Int32 i,
                            unsigned int flags = 0);
/* RTNORM when the entity is a member of the set, else RTERROR. */
HOST_ED_API int acedSSMemb(const ads_name entity, const ads_name set);
/* Makes the members of pickset the pickfirst set, the entities selected before a command
 * (null or an empty set: none): the Properties palette shows them, and STRETCH takes them
 * (emptying the pickfirst set) with the windows, crossings and polygons pickset was selected
 * by. gripset is not used: the console host shows no grips. RTNORM, or RTERROR for a bad
 * set. */
HOST_ED_API int acedSSSetFirst(const ads_name pickset, const ads_name gripset);
/* Transforms every member by the matrix (rows of a 4 x 4 matrix). RTNORM when every member
 * was transformed; RTERROR for a bad set or when a member refused (the others are done). */
HOST_ED_API int acedXformSS(const ads_name set, ads_matrix matrix);
/* Matches a text against wildcard patterns separated by commas: # a digit, @ a letter,
 * . a character neither letter nor digit, * any run, ? any character, ~ (first) not,
 * [...] one of, [~...] none of, - a range inside brackets, ` escapes the next character.
 * Case counts. RTNORM on a match, RTERROR otherwise or for null. */
HOST_ED_API int acutWcMatch(const TCHAR* text, const TCHAR* pattern);

/* The outcome of a prompt, as input-context reactors see it (the RT codes). */
namespace Acad {
enum PromptStatus {
    eNormal = RTNORM,
    eNone = RTNONE,
    eError = RTERROR,
    eCancel = RTCAN,
    eRejected = RTREJ,
    eFailed = RTFAIL,
    eKeyword = RTKWORD,
};
}

/* Told when the prompts of a document begin and end. The defaults do nothing. */
class HOST_ED_API AcEdInputContextReactor {
public:
    virtual ~AcEdInputContextReactor();
    virtual void beginGetPoint(const AcGePoint3d* base, const TCHAR* prompt, int initGetFlags,
                               const TCHAR* keywords);
    /* keyword is the keyword answered (status eKeyword), else null. */
    virtual void endGetPoint(Acad::PromptStatus status, const AcGePoint3d& point,
                             const TCHAR*& keyword);
    virtual void beginGetCorner(const AcGePoint3d* base, const TCHAR* prompt, int initGetFlags,
                                const TCHAR* keywords);
    virtual void endGetCorner(Acad::PromptStatus status, AcGePoint3d& point, const TCHAR*& keyword);
    virtual void beginSSGet(const TCHAR* prompt, int initGetFlags, const TCHAR* keywords,
                            const TCHAR* mode, const AcArray<AcGePoint3d>& points,
                            const resbuf* filter);
    virtual void endSSGet(Acad::PromptStatus status, const AcDbObjectIdArray& selected);
};

/* What a selection filter may do to the selection being made. */
class HOST_ED_API AcEdSelectionSetService {
public:
    virtual ~AcEdSelectionSetService();
    /* The description (acedSSNameX form) of one entry: of the newly selected entries when
     * subSelection is true, else of the current selection. A new list the caller releases;
     * eOk, or eInvalidInput for an index out of range. */
    virtual Acad::ErrorStatus ssNameX(bool subSelection, int index, resbuf*& result) = 0;
    /* Highlights a path of a newly selected entry: eOk, or eInvalidInput for an index out of range.
     */
    virtual Acad::ErrorStatus highlight(int subSelectionIndex, const AcDbFullSubentPath& path) = 0;
    /* Adds the entities described (a list of acedSSNameX descriptions, as acedSSNameX with
     * index -1 answers) to the selection being made: eOk, or eInvalidInput. */
    virtual Acad::ErrorStatus add(resbuf* descriptions,
                                  const AcDbFullSubentPath* subentity = nullptr,
                                  bool highlight = true) = 0;
    /* Takes an entry of the newly selected ones out again: eOk, or eInvalidInput for an index out
     * of range. */
    virtual Acad::ErrorStatus remove(int subSelectionIndex) = 0;
};

/* A selection filter: offered every batch of entities an interactive selection of its
 * document adds or removes; as an input-context reactor it also hears each selection of the
 * document begin and end. The defaults change nothing. */
class HOST_ED_API AcEdSSGetFilter : public AcEdInputContextReactor {
public:
    virtual void ssgetAddFilter(int flags, AcEdSelectionSetService& service,
                                const AcDbObjectIdArray& selection,
                                const AcDbObjectIdArray& subSelection);
    /* Indexes (into the current selection) appended to removeIndexes are removed too. */
    virtual void ssgetRemoveFilter(int flags, AcEdSelectionSetService& service,
                                   const AcDbObjectIdArray& selection,
                                   const AcDbObjectIdArray& removing, AcDbIntArray& removeIndexes,
                                   AcArray<AcDbFullSubentPath>& removePaths);
};

/* One input point as an input point monitor sees it (world coordinates). This host takes
 * points as typed, without snaps or grips: the gripped, snapped and computed points are the
 * raw point. */
class HOST_ED_API AcEdInputPoint {
public:
    AcEdInputPoint(AcApDocument* document, const AcGePoint3d& raw, const AcGePoint3d& last)
        : m_document(document), m_raw(raw), m_last(last) {}
    AcApDocument* document() const { return m_document; }
    bool pointComputed() const { return true; }
    /* Bits of how the point came (none here: typed). */
    int history() const { return 0; }
    const AcGePoint3d& lastPoint() const { return m_last; }
    const AcGePoint3d& rawPoint() const { return m_raw; }
    const AcGePoint3d& grippedPoint() const { return m_raw; }
    const AcGePoint3d& cartesianSnappedPoint() const { return m_raw; }
    const AcGePoint3d& osnappedPoint() const { return m_raw; }
    const AcGePoint3d& computedPoint() const { return m_raw; }

private:
    AcApDocument* m_document;
    AcGePoint3d m_raw, m_last;
};

/* What a monitor adds to the cursor's tooltip (this host shows no tooltips; kept). */
class HOST_ED_API AcEdInputPointMonitorResult {
public:
    void setAdditionalTooltipString(const TCHAR* text) { m_tooltip = text ? text : _T(""); }
    const TCHAR* additionalTooltipString() const { return m_tooltip.c_str(); }
    void setAppendToTooltipStr(bool append) { m_append = append; }
    bool appendToTooltipStr() const { return m_append; }

private:
    std::basic_string<TCHAR> m_tooltip;
    bool m_append = false;
};

/* Shown every point the user gives the document: each answer of a point prompt (points,
 * corners, the points of distances and angles, selection picks) and each entity pick. */
class HOST_ED_API AcEdInputPointMonitor {
public:
    virtual ~AcEdInputPointMonitor();
    virtual Acad::ErrorStatus monitorInputPoint(const AcEdInputPoint& input,
                                                AcEdInputPointMonitorResult& output) = 0;
};

/* A document's input: its input-context reactors (not owned) and its selection switches.
 * The document manager makes one per document. */
class HOST_ED_API AcEdInputPointManager {
public:
    explicit AcEdInputPointManager(const void* document) : m_document(document) {}
    ~AcEdInputPointManager();
    AcEdInputPointManager(const AcEdInputPointManager&) = delete;
    AcEdInputPointManager& operator=(const AcEdInputPointManager&) = delete;
    /* eOk; eInvalidInput for null; eDuplicateKey when it is added already. */
    Acad::ErrorStatus addInputContextReactor(AcEdInputContextReactor* reactor);
    /* eOk, or eKeyNotFound. */
    Acad::ErrorStatus removeInputContextReactor(AcEdInputContextReactor* reactor);
    /* Input point monitors (not owned): as the input-context reactors. */
    Acad::ErrorStatus addPointMonitor(AcEdInputPointMonitor* monitor);
    Acad::ErrorStatus removePointMonitor(AcEdInputPointMonitor* monitor);
    /* Window selections of ":n" describe the entities inside block references too. */
    void turnOnSubentityWindowSelection() { m_subentityWindows = true; }
    void turnOffSubentityWindowSelection() { m_subentityWindows = false; }
    bool subentityWindowSelection() const { return m_subentityWindows; }
    const void* document() const { return m_document; }

private:
    const void* m_document;
    bool m_subentityWindows = false;
};

/* Selection filters of a document (not owned): eOk; eInvalidInput for a null argument;
 * eDuplicateKey / eKeyNotFound. */
HOST_ED_API Acad::ErrorStatus addSSgetFilterInputContextReactor(AcApDocument* document,
                                                                AcEdSSGetFilter* filter);
HOST_ED_API Acad::ErrorStatus removeSSgetFilterInputContextReactor(AcApDocument* document,
                                                                   AcEdSSGetFilter* filter);
/* Lets an interactive selection of the document select an entity again (then offered to the
 * filters again). eOk, or eInvalidInput for null. */
HOST_ED_API Acad::ErrorStatus setAllowDuplicateSelection(AcApDocument* document, bool allow);
HOST_ED_API bool isAllowDuplicateSelection(AcApDocument* document);
