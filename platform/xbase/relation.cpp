/* relation.cpp - queries over one table, answered by reading the records in order or,
 * for a comparison of a tag's key with a text, through that tag. */
#include "xbase_relation.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "key_list.h"
#include "xbase_context.h"
#include "xbase_expression.h"
#include "xbase_index.h"
#include "xbase_table.h"

namespace ov::xbase {

Relation::Relation(Table& table) : table_(table) {}

Relation::~Relation() {
    unlock();
}

// Every earlier plan and query is cleared first, so a failed parse leaves the relation invalid and
// top and skip refuse it. An expression of spaces alone, or an empty one, is valid and keeps no
// query, so findMatch takes every record.
int Relation::setQuery(const std::string& expression) {
    valid_ = false;
    query_.reset();
    throughTag_ = false;
    if (expression.find_first_not_of(' ') == std::string::npos) {
        valid_ = true;
        return kOk;
    }
    int status = kOk;
    std::string detail;
    query_ = Expression::parse(table_, expression, &status, &detail);
    if (!query_)
        return table_.fail(status, ("query " + expression + ": " + detail).c_str());
    // Only an expression of logical type can pick records; any other type is parsed, then dropped
    // with an error.
    if (query_->type() != 'L') {
        query_.reset();
        return table_.fail(kErrExpression,
                           ("query " + expression + ": not a logical expression").c_str());
    }
    valid_ = true;
    return kOk;
}

// locked_ is set only when the table lock was taken, so unlock and the destructor never release a
// lock this relation does not hold.
int Relation::lock() {
    int status = table_.lock();
    locked_ = status == kOk;
    return status;
}

void Relation::unlock() {
    if (locked_)
        table_.unlock();
    locked_ = false;
}

/* The text literal that ends text after the operator = or == at from, without its quotes;
 * false when text does not end so. */
static bool literalAfterEquals(const std::string& text, size_t from, std::string* literal) {
    // For "NAME = 'AB'" with from just after NAME, '=' is found, the quote opens the literal, the
    // matching quote closes it, and only spaces may follow, so literal becomes AB. "NAME = 'AB'
    // .AND. X" and "NAME = AB" both give false.
    from = text.find_first_not_of(' ', from);
    if (from == std::string::npos || text[from] != '=')
        return false;
    from = text.find_first_not_of(' ', text.compare(from, 2, "==") == 0 ? from + 2 : from + 1);
    if (from == std::string::npos || (text[from] != '\'' && text[from] != '"'))
        return false;
    size_t close = text.find(text[from], from + 1);
    if (close == std::string::npos || text.find_first_not_of(' ', close + 1) != std::string::npos)
        return false;
    *literal = text.substr(from + 1, close - from - 1);
    return true;
}

// Takes the first tag, or only the selected one, whose key expression starts the query text
// (ignoring case) with nothing but "= literal" after it. Such a tag must hold text keys and have
// no filter, must not be unique, and its key length must not be shorter than the literal. Without
// such a tag, findMatch walks the records in order.
void Relation::planThroughTag() {
    throughTag_ = false;
    if (!query_)
        return;
    const std::string& text = query_->text();
    size_t start = text.find_first_not_of(' ');
    Tag* selected = table_.selectedTag();
    for (Tag* tag = table_.nextTag(nullptr); tag; tag = table_.nextTag(tag)) {
        const std::string& key = tag->expression();
        std::string literal;
        if ((selected && tag != selected) || tag->keyType() != 'C' || !tag->filter().empty() ||
            tag->unique() || text.size() - start < key.size() ||
            strncasecmp(text.c_str() + start, key.c_str(), key.size()) != 0 ||
            !literalAfterEquals(text, start + key.size(), &literal) ||
            literal.size() > tag->keyLength())
            continue;
        /* The entries whose keys start with the literal, in tag order. */
        const KeyList& keys = *tag->keys_;
        // The literal padded with zero bytes is the lowest key that can start with it. For literal
        // "AB" and key length 10, low holds AB and eight zero bytes; the walk stops at the first
        // key whose first two bytes differ.
        std::vector<unsigned char> low(tag->keyLength(), 0);
        std::memcpy(low.data(), literal.data(), literal.size());
        candidates_.clear();
        for (KeyList::Position at = keys.lowerBound(low.data(), 0);
             !keys.atEnd(at) && std::memcmp(keys.key(at), literal.data(), literal.size()) == 0;
             keys.next(&at))
            candidates_.push_back(keys.recordNumber(at));
        // With no tag selected the candidates follow record order; a descending selected tag gets
        // them in its own order by reversal.
        if (!selected)
            std::sort(candidates_.begin(), candidates_.end());
        else if (tag->descending())
            std::reverse(candidates_.begin(), candidates_.end());
        // Each candidate is still tested against the whole query in findMatch, so the tag only
        // narrows which records are read.
        throughTag_ = true;
        return;
    }
}

/* From a move's status: the first record from the current one on that matches. */
int Relation::findMatch(int status) {
    // Through a tag the incoming status is ignored: candidates are taken from next_ on, so each
    // skip resumes after the last record returned. Once they run out, a pending change is written
    // and the table is left at end of file.
    if (throughTag_) {
        while (next_ < candidates_.size()) {
            status = table_.go(candidates_[next_++]);
            if (status != kOk)
                return status;
            if (query_->isTrue(table_.recordBuffer(), table_.recordNumber()))
                return kOk;
        }
        status = table_.leaveRecord();
        if (status != kOk)
            return status;
        table_.setEndOfFile();
        return kEof;
    }
    // Tests the current record, then moves one record on until a match or a move that does not
    // return kOk, such as kEof or an error.
    while (status == kOk) {
        if (!query_ || query_->isTrue(table_.recordBuffer(), table_.recordNumber()))
            return kOk;
        status = table_.skip(1);
    }
    return status;
}

// The plan is made again on each top, so a changed tag selection takes effect there. Through a tag
// the table is not moved first; the first candidate is.
int Relation::top() {
    if (!valid_)
        return table_.fail(kErrExpression, "the relation has no valid query");
    planThroughTag();
    next_ = 0;
    return findMatch(throughTag_ ? kOk : table_.top());
}

// Sequentially the table moves one record first, so the current record is never returned twice.
int Relation::skip() {
    if (!valid_)
        return table_.fail(kErrExpression, "the relation has no valid query");
    return findMatch(throughTag_ ? kOk : table_.skip(1));
}

} // namespace ov::xbase
