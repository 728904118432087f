/* xref_kept.h - what a drawing keeps as it read it, and the host does not model, following
 * the objects that binding or inserting the drawing clones into a host: the records of its
 * kept tables that entities name (text styles and dimension styles), the names that texts
 * and kept records give of those records and of blocks renamed on the way, the handles kept
 * records give, and the records of kept sections (the bodies of 3D solids) that name the
 * objects cloned. Not installed for modules. */
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "db_database.h"
#include "db_dictionary.h"
#include "db_proxy.h"
#include "db_idmapping.h"
#include "dxf_groups.h"

namespace ovdb {

class KeptFollower {
public:
    /* Names are the bound names boundName gives (the name itself where nothing is renamed);
     * the mapping holds every object cloned, and is read as the clone goes on. */
    KeptFollower(
        AcDbDatabase* side, AcDbDatabase* host, AcDbIdMapping& mapping,
        std::function<std::basic_string<TCHAR>(const std::basic_string<TCHAR>&)> boundName);

    /* Each record of the drawing's kept STYLE and DIMSTYLE tables joins the host's kept table
     * of the name (made like the drawing's when the host has none): merged with the record of
     * its bound name, or cloned under it. */
    Acad::ErrorStatus tables();
    /* A block of the drawing that came under another name: kept records that name it follow. */
    void blockRenamed(const std::basic_string<TCHAR>& from, const std::basic_string<TCHAR>& to);
    /* Gives an entity cloned and filled (open for write) the names of what came with it: the
     * text style of a text or attribute (those of a reference's attributes too); in a kept
     * record its style, dimension style and block names, and its handles as those of the
     * clones (none where the object named did not come). */
    void follow(AcDbEntity* clone);
    /* Each record of the drawing's kept sections that names a cloned object by handle is
     * added to the host's section of the name (made with the drawing's groups before and
     * between its records when the host has none), naming the clone. */
    void sections();

private:
    typedef std::map<std::basic_string<TCHAR>, std::basic_string<TCHAR>, AcDbDictionary::KeyLess>
        Renames;
    /* follow for one entity (not its attributes). */
    void followOne(AcDbEntity* entity);
    /* The handle text of the clone of the drawing's object of a handle; "0" when it did not
     * come. */
    std::string cloneHandle(AcDbHandle handle) const;
    /* For a handle group: its value naming the clone (handlesFollowed's rule) in value, and
     * true; false for any other group. */
    bool handleFollowed(const DxfGroup& group, std::string& value) const;
    /* The groups of a kept record with its handles those of the clones. */
    std::string handlesFollowed(std::string_view groups) const;
    /* The renames of the names that groups of the code give in records of the type. */
    const Renames* renamesOf(const std::string& type, int code) const;
    /* Clones the records of one kept table into the host's table of the name. */
    Acad::ErrorStatus table(AcDbObjectId tableId, const std::string& name,
                            const std::vector<AcDbObjectId>& records, Renames& renames,
                            std::vector<AcDbProxyObject*>& made);

    AcDbDatabase* m_side;
    AcDbDatabase* m_host;
    AcDbIdMapping& m_mapping;
    std::function<std::basic_string<TCHAR>(const std::basic_string<TCHAR>&)> m_boundName;
    Renames m_styles, m_dimensionStyles, m_blocks;
};

} // namespace ovdb
