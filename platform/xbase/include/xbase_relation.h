/* xbase_relation.h - a query over one table: the records for which a logical expression
 * holds, visited in the order of the table's selected tag (record order when none).
 *
 * A query of the form <key expression of a tag> = "text" (or ==) is answered through that
 * tag when the tag is selected or the table is in record order, the tag has no filter
 * and is not unique: only the records whose keys start with the text are read. Other
 * queries read every record. */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "xbase_export.h"

namespace ov::xbase {

class Expression;
class Table;

class OV_XBASE_API Relation {
public:
    /* A relation over table, which must stay open while the relation is used. */
    explicit Relation(Table& table);
    /* Unlocks the table when the relation locked it. */
    ~Relation();
    Relation(const Relation&) = delete;
    Relation& operator=(const Relation&) = delete;

    /* Sets the query; an empty text matches every record. kOk; kErrExpression for a
     * malformed expression or one that is not logical (the context's error text gives
     * the position). The relation then matches nothing until a query is set. */
    int setQuery(const std::string& expression);

    /* Locks the table for reading (Table::lock) until unlock or the relation's end. */
    int lock();
    void unlock();

    /* Goes to the first record that matches: kOk, or kEof (the table at end of file) when
     * none does; a failure status of the table's moves. */
    int top();
    /* Goes to the next record that matches after the current one: kOk or kEof. */
    int skip();

private:
    int findMatch(int status);
    void planThroughTag();

    Table& table_;
    std::unique_ptr<Expression> query_;
    bool valid_ = false;
    bool locked_ = false;
    /* Through a tag: the records to look at, in order, and the next one. */
    bool throughTag_ = false;
    std::vector<uint32_t> candidates_;
    size_t next_ = 0;
};

} // namespace ov::xbase
