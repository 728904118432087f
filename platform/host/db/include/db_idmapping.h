/* db_idmapping.h - the id mapping of a deep clone: which object of the source database
 * became which object of the destination, and why the clone was made. Editor reactors are
 * handed it when a clone ends (ed_editor.h). */
#pragma once

#include <map>

#include "db_ids.h"

namespace AcDb {
/* Why objects are deep-cloned. */
enum DeepCloneType {
    kDcCopy = 0,
    kDcExplode = 1,
    kDcBlock = 2,
    kDcXrefBind = 3,
    kDcSymTableMerge = 4,
    kDcInsert = 6,
    kDcWblock = 7,
    kDcObjects = 8,
    kDcXrefInsert = 9,
    kDcInsertCopy = 10,
    kDcWblkObjects = 11,
};
} // namespace AcDb

/* One source object (key) and its clone (value). */
class AcDbIdPair {
public:
    AcDbIdPair() = default;
    AcDbIdPair(AcDbObjectId key, AcDbObjectId value, bool isCloned)
        : m_key(key), m_value(value), m_cloned(isCloned) {}
    AcDbObjectId key() const { return m_key; }
    AcDbObjectId value() const { return m_value; }
    bool isCloned() const { return m_cloned; }
    void setKey(AcDbObjectId key) { m_key = key; }
    void setValue(AcDbObjectId value) { m_value = value; }
    void setIsCloned(bool isCloned) { m_cloned = isCloned; }

private:
    AcDbObjectId m_key, m_value;
    bool m_cloned = false;
};

class AcDbIdMapping {
public:
    AcDbIdMapping() = default;
    AcDbIdMapping(AcDb::DeepCloneType context, AcDbDatabase* origin, AcDbDatabase* destination)
        : m_context(context), m_origin(origin), m_destination(destination) {}
    /* Records a pair; a later pair of the same key replaces the earlier one. */
    void assign(const AcDbIdPair& pair) { m_pairs[pair.key()] = pair; }
    /* Fills in the value and the cloned flag of the pair's key: false when the key is not
     * mapped (the pair is left as it is). */
    bool compute(AcDbIdPair& pair) const {
        auto found = m_pairs.find(pair.key());
        if (found == m_pairs.end())
            return false;
        pair = found->second;
        return true;
    }
    AcDb::DeepCloneType deepCloneContext() const { return m_context; }
    AcDbDatabase* origDb() const { return m_origin; }
    AcDbDatabase* destDb() const { return m_destination; }

private:
    friend class AcDbIdMappingIter;
    AcDb::DeepCloneType m_context = AcDb::kDcCopy;
    AcDbDatabase* m_origin = nullptr;
    AcDbDatabase* m_destination = nullptr;
    std::map<AcDbObjectId, AcDbIdPair> m_pairs;
};

/* Walks the pairs of a mapping in key order; the mapping must outlive the walk and take no
 * pair while it goes on. */
class AcDbIdMappingIter {
public:
    explicit AcDbIdMappingIter(const AcDbIdMapping& mapping)
        : m_pairs(&mapping.m_pairs), m_at(m_pairs->begin()) {}
    void start() { m_at = m_pairs->begin(); }
    bool done() const { return m_at == m_pairs->end(); }
    /* The current pair; false when the walk is done (the pair is left as it is). */
    bool getMap(AcDbIdPair& pair) const {
        if (done())
            return false;
        pair = m_at->second;
        return true;
    }
    /* Moves to the next pair; false when the walk is done. */
    bool next() {
        if (done())
            return false;
        ++m_at;
        return !done();
    }

private:
    const std::map<AcDbObjectId, AcDbIdPair>* m_pairs;
    std::map<AcDbObjectId, AcDbIdPair>::const_iterator m_at;
};
