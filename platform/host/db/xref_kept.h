/* xref_kept.h - what a drawing keeps as it read it, and the host does not model, following
 * the objects that binding or inserting the drawing clones into a host: the records of its
 * kept tables that entities name (text styles and dimension styles), the names that texts
 * and kept records give of those records and of blocks renamed on the way, the objects kept
 * records name by hard pointers and owners' handles (image definitions, multiline and
 * multileader styles), the handles kept records give, and the records of kept sections (the
 * bodies of 3D solids) that name the objects cloned. Not installed for modules. */
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "db_database.h"
#include "db_dictionary.h"
#include "db_proxy.h"
#include "bound_names.h"
#include "db_idmapping.h"
#include "dxf_groups.h"

namespace ovdb {

/* A record copied into the host: open for write from its making until the pass that
 * translates the handles of every copy closes it. Filled: its fields came from the source
 * already (a kept table's record, under its bound name); else that pass files them in. */
struct CopiedRecord {
    AcDbObjectId source;
    AcDbObject* clone;
    bool filled;
};

class KeptFollower {
public:
    /* Names are the bound names boundName gives; the mapping holds every object cloned, and is
     * read as the clone goes on. */
    KeptFollower(AcDbDatabase* side, AcDbDatabase* host, AcDbIdMapping& mapping,
                 BoundName boundName);

    /* True when every name tables() and bring() may give fits (boundNamesFit): those of the
     * named records of the drawing's kept tables, and the keys of the entries its kept records
     * name by a hard pointer or an owner's handle (in the host's dictionary under the same keys;
     * an image's definition no dictionary names under its file's name), bound among the names
     * the pool holds (each then held there too). Changes nothing in the host; unless quiet the
     * command line names the first that does not fit. */
    bool namesFit(bool quiet, NamesToHold& pool);
    /* Each record of the drawing's kept STYLE and DIMSTYLE tables joins the host's kept table
     * of the name (made like the drawing's when the host has none): merged with the record of
     * its bound name (a nameless one, which loads a shape file, with the host's of the same
     * file), or cloned under it into copies; the tables' counts (70) become their records'. */
    Acad::ErrorStatus tables(std::vector<CopiedRecord>& copies);
    /* Brings the objects the kept records among copies (those brought too) name by a hard
     * pointer or an owner's handle and that did not come: an entry of a dictionary of the
     * drawing's named objects (an AcDbDictionary or a kept dictionary record) joins the host's
     * dictionary of the same keys (made when the host has none), merged with the entry of its
     * bound name (which then hears the reactors of the entry that came) or cloned under it into
     * copies (what a dictionary names, its default, under its own name); an image's definition no
     * dictionary names is cloned as an entry of the host's image dictionary (made when the host has
     * none) under its file's name (bound; made free); an object a copy owns is cloned into copies.
     */
    Acad::ErrorStatus bring(std::vector<CopiedRecord>& copies);
    /* Brings the objects a record of the drawing's symbol tables (a layer: its material and
     * plot style) names by a pointer among its kept groups, before the record is cloned: an
     * object the drawing's named objects hold under some keys (through dictionaries and kept
     * dictionary records) maps to the host's object of its kind under the same keys (as styles
     * merge by name; the pointer names nothing where the host keeps another kind there), else
     * comes as bring brings it, under its own name; an object the named objects do not hold
     * does not come (the pointer names nothing). */
    Acad::ErrorStatus bringNamedBy(AcDbObjectId recordId, std::vector<CopiedRecord>& copies);
    /* A block of the drawing that came under another name: kept records that name it follow. */
    void blockRenamed(const std::basic_string<TCHAR>& from, const std::basic_string<TCHAR>& to);
    /* Gives a record cloned and filled (open for write) the names of what came with it: the
     * text style of a text or attribute (those of a reference's attributes too); in a kept
     * record its text style, the dimension style of a dimension of any kind, a leader or a
     * tolerance, a dimension's block and a multiline's (or multiline style's) style name, and
     * its handles as those of the clones (a pointer to what did not come left out, extended
     * data's handle to it kept as it was), and of an object the host models the pointers it
     * keeps as read that name nothing since it came left out; one that came as an entry of a
     * host's dictionary that dictionary as its owner, whatever owner its source gave. */
    void follow(AcDbObject* clone);
    /* Writes the entries that came into kept dictionary records of the host (a plot style
     * name's placeholder among them) into the records' groups, after their own: once every
     * copy is done, so that those groups give the host's handles. */
    Acad::ErrorStatus entries();
    /* Each record of the drawing's kept sections that names a cloned object by handle is
     * added to the host's section of the name (made with the drawing's groups before and
     * between its records when the host has none), naming the clone. */
    void sections();

private:
    typedef std::map<std::basic_string<TCHAR>, std::basic_string<TCHAR>, AcDbDictionary::KeyLess>
        Renames;
    /* follow for one record (not a reference's attributes). */
    void followOne(AcDbObject* record);
    /* For a handle group: its value naming the clone (follow's rule; empty to leave it out)
     * in value, and true; false for any other group and for extended data's handle (1005) to
     * what did not come, which stays as it was. */
    bool handleFollowed(const DxfGroup& group, std::string& value) const;
    /* The groups of a kept record with its handles those of the clones. */
    std::string handlesFollowed(std::string_view groups) const;
    /* The renames of the names that groups of the code give in records of the type (a
     * dimension of any kind when dimension). */
    const Renames* renamesOf(const std::string& type, bool dimension, int code) const;
    /* Clones the records of one kept table into the host's table of the name. */
    Acad::ErrorStatus table(AcDbObjectId tableId, const std::string& name,
                            const std::vector<AcDbObjectId>& records, Renames& renames,
                            std::vector<CopiedRecord>& copies);
    /* Brings one object a copy names (bring's rule); an entry of a dictionary comes under its
     * bound name when renamed, else under its own. */
    Acad::ErrorStatus bringOne(AcDbObjectId id, std::vector<CopiedRecord>& copies,
                               bool renamed = true);
    /* The dictionary of the drawing (an AcDbDictionary or a kept dictionary record) whose
     * entry names the object, which owns it whatever its owner group gave (a writer may leave
     * that group out): its owner where that holds the entry, with the entry's key in key; a
     * null id when no dictionary names it. */
    AcDbObjectId entryOwner(const AcDbObject* object, std::basic_string<TCHAR>& key);
    /* The keys under which the drawing's named objects hold an object, from the named
     * objects' dictionary down; false when they do not hold it. */
    bool keysOf(AcDbObjectId id, std::vector<std::basic_string<TCHAR>>& keys);
    /* Reads once what names each object of the drawing as an entry (entries). */
    void readEntries();
    /* The host's dictionary that stands for a dictionary of the drawing's named objects (the
     * one it maps to, else hostDictionaryAt its keys); null for a dictionary not among the
     * named objects. */
    AcDbObjectId hostDictionary(AcDbObjectId dictionaryId, std::vector<CopiedRecord>& copies);
    /* The host's dictionary (an AcDbDictionary or a kept dictionary record) under the keys from
     * the named objects' dictionary down, each made where the host has none (madeDictionary);
     * each dictionary of the drawing under the same keys maps to the host's. Null where the
     * host keeps something else than a dictionary under a key. */
    AcDbObjectId hostDictionaryAt(const std::vector<std::basic_string<TCHAR>>& keys,
                                  std::vector<CopiedRecord>& copies);
    /* Makes the host's dictionary under the key of a host dictionary like the drawing's model
     * (null for none): a kept record is cloned into copies without its entries (those that
     * come are added), else an AcDbDictionary of the model's class is made. */
    AcDbObjectId madeDictionary(AcDbObjectId parentId, const std::basic_string<TCHAR>& key,
                                AcDbObjectId modelId, std::vector<CopiedRecord>& copies);
    /* The host's object under the key of a host dictionary, the entries still to be written
     * into kept dictionary records among them; null for none. */
    AcDbObjectId hostEntry(AcDbObjectId dictionaryId, const std::basic_string<TCHAR>& key);
    /* The names of the entries of a host dictionary (null for none), the entries still to be
     * written into kept dictionary records among them; made at the first look and kept up as
     * entries are added. */
    FoldedNames& entryNames(AcDbObjectId dictionaryId);
    /* The name, or the first of "<name>_2", "_3" ... that a host dictionary holds no entry
     * of (entryNames). */
    std::basic_string<TCHAR> freeKey(AcDbObjectId dictionaryId,
                                     const std::basic_string<TCHAR>& name);
    /* Adds an object (in no database yet) to the host as the entry of the key of a host
     * dictionary (into a kept dictionary record's groups by entries()), or where the id is
     * null as an object of no dictionary; deletes it when refused. */
    Acad::ErrorStatus addEntry(AcDbObjectId dictionaryId, const std::basic_string<TCHAR>& key,
                               AcDbObject* object, AcDbObjectId& id);

    AcDbDatabase* m_side;
    AcDbDatabase* m_host;
    AcDbIdMapping& m_mapping;
    BoundName m_boundName;
    Renames m_styles, m_dimensionStyles, m_blocks, m_multilineStyles;
    // The entries of dictionaries merged with the host's: (the drawing's, the host's).
    std::vector<std::pair<AcDbObjectId, AcDbObjectId>> m_mergedEntries;
    // The dictionary (or kept dictionary record) of the drawing whose entry names each object,
    // and the entry's key; read once when first asked.
    struct Entry {
        AcDbObjectId dictionary;
        std::basic_string<TCHAR> key;
    };
    std::map<AcDbObjectId, Entry> m_entries;
    bool m_entriesRead = false;
    // The host's dictionary of each clone made as an entry of it.
    std::map<const AcDbObject*, AcDbObjectId> m_entryClones;
    // The entries of the host's kept dictionary records still to be written (entries()).
    struct KeptEntry {
        AcDbObjectId dictionary;
        std::basic_string<TCHAR> key;
        AcDbObjectId object;
    };
    std::vector<KeptEntry> m_keptEntries;
    // The names of the entries of each host dictionary (entryNames).
    std::map<AcDbObjectId, FoldedNames> m_entryNames;
};

/* The file name a kept image definition gives (its DXF group 1); false for any other object. */
bool keptImageFile(const AcDbObject* object, tstring& file);
/* Gives a kept image definition open for write another file name; other objects stay. */
void setKeptImageFile(AcDbObject* record, const tstring& file);

} // namespace ovdb
