/* db_xref.h - external references: drawing files attached to a drawing (or laid over it as
 * overlays) through a block whose record keeps the path. Each is read into a drawing of its
 * own that the block record holds (AcDbBlockTableRecord::xrefDatabase), with the references
 * that drawing attaches in turn (overlays in it are not followed); the block shows that
 * drawing's model space. Also the graph of a drawing's references, and binding a reference
 * into the drawing as an ordinary block.
 *
 * Paths are kept as given; a relative path is looked for in the folder of the drawing that
 * attaches it (a nested reference's in its own drawing's folder), then as the current folder
 * takes it. A drawing that is missing or cannot be
 * read leaves its block unresolved (kXrfFileNotFound, kXrfUnresolved) with an empty
 * drawing; a drawing met again inside itself (a cycle) is not read twice. Each reference reads
 * its own copy of its drawing; the drawing files one call here reads for its references (an
 * attachment's, a reload's, a resolution's, a bind's; nested ones too) come to 256 MiB at
 * most, counted by their sizes before they are read: a reference whose file would pass that is
 * left unresolved, and the first one cut is named on the command line with how many more. */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "db_idmapping.h"
#include "db_symtab.h"

/* Attaches the drawing file under the block name: a new block record in the host's block
 * table with the path, its drawing read, and the references that drawing attaches. A file
 * that is missing or not a drawing attaches all the same, unresolved. A reference block of
 * that name with the same path (without regard to case) answers its id. Statuses: eOk;
 * eInvalidInput for a null host or an empty path or name; eInvalidKey for a name that is no
 * valid symbol name; eDuplicateRecordName when another block has the name; eSelfReference
 * (nothing added) when the drawing is the host itself or reaches it through the drawings it
 * attaches (the reference that met the host's file is named on the command line). A cycle
 * below the drawing that does not pass through the host, or drawings nested deeper than 16,
 * are cut as opening a drawing cuts them: the reference met is left unresolved and named on
 * the command line with the reason. The caller inserts references of the block. */
OV_HOST_API Acad::ErrorStatus acdbAttachXref(AcDbDatabase* host, const TCHAR* fileName,
                                             const TCHAR* blockName, AcDbObjectId& xrefBlockId);
/* The same as an overlay: drawings that attach the host do not see it. */
OV_HOST_API Acad::ErrorStatus acdbOverlayXref(AcDbDatabase* host, const TCHAR* fileName,
                                              const TCHAR* blockName, AcDbObjectId& xrefBlockId);
/* Erases an external reference's block and every reference of it in the host, and lets its
 * drawing go (ids of its entities become invalid). eOk; eInvalidInput when the id is no
 * external-reference block of the host; the open status of a reference that cannot be
 * opened for write (nothing is erased then). */
OV_HOST_API Acad::ErrorStatus acdbDetachXref(AcDbDatabase* host, const AcDbObjectId& xrefBlockId);
/* Reads the drawings of the blocks again from their files, nested references too; a file
 * that can no longer be read leaves its block unresolved. The entities of the drawings read
 * before are gone (their ids become invalid). eOk, or eInvalidInput at the first id that is
 * no external-reference block of the host (those before it are reloaded). quiet is accepted
 * as the host takes it; this host prints nothing here. */
OV_HOST_API Acad::ErrorStatus
acdbReloadXrefs(AcDbDatabase* host, const AcDbObjectIdArray& xrefBlockIds, bool quiet = true);
/* Reads the drawing of every external-reference block of the host that has none (a drawing
 * just read from a file holds only the paths); with doNewOnly false the others are read
 * again too. Overlays are read in the host, not in the drawings it attaches. eOk, or
 * eInvalidInput for a null host. useThreadEngine is accepted and ignored. */
OV_HOST_API Acad::ErrorStatus
acdbResolveCurrentXRefs(AcDbDatabase* host, bool useThreadEngine = false, bool doNewOnly = true);
/* Makes the external references ordinary blocks of the host: the entities of each one's
 * model space, the blocks they show and the drawings those attach are cloned into the host.
 * Layers and linetypes come along under "<block>$<n>$<name>" (bind; n the first number, from
 * 0, whose name the host does not hold however case is folded, so that each keeps its own
 * definition), or merged by name with the host's own (insertBind); layer 0 and the standard
 * linetypes always merge. The clone hook below is told before and after each reference, with
 * the context kDcXrefBind or kDcXrefInsert and every source object mapped to its clone.
 * Extension dictionaries and the drawing's own dictionaries are not cloned. eOk;
 * eInvalidInput for an id that is no external-reference block of the host, or for an
 * unresolved one unless allowUnresolved (which passes over it); eInvalidKey, before anything
 * is cloned, when a bind would give a name longer than a symbol's (the command line names it
 * unless quiet); an object's filing status when one cannot be cloned (what was cloned until
 * then stays). */
OV_HOST_API Acad::ErrorStatus acdbBindXrefs(AcDbDatabase* host,
                                            const AcDbObjectIdArray& xrefBlockIds, bool insertBind,
                                            bool allowUnresolved = false, bool quiet = true);
/* A drawing file inserted as a block (the INSERT command reads it into a reference block
 * first): the resolved reference block of the host becomes an ordinary block as
 * acdbBindXrefs makes it with insertBind, through the same clone, and the clone hook is told
 * with the context kDcInsert, as the host's insert of a drawing tells it. Statuses as
 * acdbBindXrefs gives them for one unresolved-refused block. */
OV_HOST_API Acad::ErrorStatus ovdb_insertXrefBlock(AcDbDatabase* host, AcDbObjectId xrefBlockId);

/* Whether a drawing saved under the file name would attach itself: the name is the file (by its
 * full path, there still or gone since) of a drawing the host's references read, or the file
 * a reference's path names whether it loaded or not, directly or through the drawings those
 * attach. False for a null host or an empty name. */
OV_HOST_API bool ovdb_attachesFile(const AcDbDatabase* host, const TCHAR* fileName);
/* The check every save of a drawing makes before it writes: when the drawing attaches the
 * file (ovdb_attachesFile; a reference whose file was not found or failed to load by the
 * path it names), says so on the command line and answers true (the save is refused). */
OV_HOST_API bool ovdb_refusesSaveOnto(const AcDbDatabase* host, const TCHAR* fileName);

/* A reference's path, or an image definition's file name, as it was before
 * ovdb_rebaseXrefPaths changed it. */
struct OvDbXrefPath {
    AcDbObjectId block; // the reference's block, or the image's definition
    std::basic_string<TCHAR> path;
};
/* Before the host is saved under a file name in another folder than its own (the current
 * folder for a drawing without a file; folders compared as the system finds them, so that
 * two whose names differ only in case are two): each of its references with a relative path,
 * and each image definition with a relative file name, takes the relative path that names,
 * from the new folder as spelt, the file it named before (whether that file is there or not;
 * symbolic links in the path kept as spelt). Where that path reaches the file only through the
 * new folder's spelling, not from its real place (a folder reached through a link), the
 * file's full name is taken instead. One no relative path reaches (on another drive) keeps
 * its path, and the command line says so. Answers the paths changed, as they were, for
 * ovdb_restoreXrefPaths to put back when the save fails. */
OV_HOST_API std::vector<OvDbXrefPath> ovdb_rebaseXrefPaths(AcDbDatabase* host,
                                                           const TCHAR* fileName);
OV_HOST_API void ovdb_restoreXrefPaths(const std::vector<OvDbXrefPath>& paths);

/* Told when a deep clone begins (begin true; mapping still empty) and when it has ended (the
 * editor passes both to its reactors). Null removes the hook. */
typedef void (*OvDbCloneHook)(bool begin, AcDbDatabase* to, AcDbIdMapping& mapping);
OV_HOST_API void ovdb_setCloneHook(OvDbCloneHook hook);

/* One drawing of the graph: the host drawing (the first node; its name is the file name
 * without folder and extension, empty when it has none) or an external reference (the
 * block's name, its block record, its drawing and status). Edges run from the drawing that
 * attaches to the drawing attached. */
class OV_HOST_API AcDbXrefGraphNode {
public:
    const TCHAR* name() const { return m_name.c_str(); }
    AcDbObjectId btrId() const { return m_block; }
    /* Null for an unresolved reference. */
    AcDbDatabase* database() const { return m_database; }
    AcDb::XrefStatus xrefStatus() const { return m_status; }
    /* Attached by another reference rather than by the host. */
    bool isNested() const { return m_nested; }
    int numOut() const { return (int)m_out.size(); }
    AcDbXrefGraphNode* out(int index) const;
    int numIn() const { return (int)m_in.size(); }
    AcDbXrefGraphNode* in(int index) const;

private:
    friend class AcDbXrefGraph;
    friend struct XrefGraphBuilder;
    std::basic_string<TCHAR> m_name;
    AcDbObjectId m_block;
    AcDbDatabase* m_database = nullptr;
    AcDb::XrefStatus m_status = AcDb::kXrfNotAnXref;
    bool m_nested = false;
    std::vector<AcDbXrefGraphNode*> m_out, m_in;
};

class OV_HOST_API AcDbXrefGraph {
public:
    AcDbXrefGraph() = default;
    AcDbXrefGraph(const AcDbXrefGraph&) = delete;
    AcDbXrefGraph& operator=(const AcDbXrefGraph&) = delete;
    int numNodes() const { return (int)m_nodes.size(); }
    /* Null outside 0 .. numNodes() - 1. */
    AcDbXrefGraphNode* xrefNode(int index) const;
    /* The first node of the name (without regard to case), the block or the drawing; null
     * when none. */
    AcDbXrefGraphNode* xrefNode(const TCHAR* name) const;
    AcDbXrefGraphNode* xrefNode(AcDbObjectId btrId) const;
    AcDbXrefGraphNode* xrefNode(const AcDbDatabase* database) const;
    /* The host drawing's node (null for an empty graph). */
    AcDbXrefGraphNode* hostDwg() const { return xrefNode(0); }
    /* Forgets every node. */
    void reset() { m_nodes.clear(); }

private:
    friend struct XrefGraphBuilder;
    std::vector<std::unique_ptr<AcDbXrefGraphNode>> m_nodes;
};

/* Fills the graph (emptied first) with the host and its references, outer ones before the
 * ones they attach. References that no block reference shows are ghosts (status
 * kXrfUnreferenced), left out unless includeGhosts. eOk, or eInvalidInput for a null host. */
OV_HOST_API Acad::ErrorStatus acdbGetHostDwgXrefGraph(AcDbDatabase* host, AcDbXrefGraph& graph,
                                                      bool includeGhosts = false);
