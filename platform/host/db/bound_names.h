/* bound_names.h - the names binding a drawing into a host gives its records and entries
 * ("<xref>$<n>$<name>"): each table or dictionary of the host holds its names however case is
 * folded, letters outside ASCII included, so that no bound name differs from one held there
 * only in case; and every name a bind would give is checked to fit before anything is cloned.
 * Not installed for modules. */
#pragma once

#include <functional>
#include <map>
#include <set>
#include <vector>

#include "db_internal.h"

namespace ovdb {

/* The names one table or dictionary holds, each folded (ov::os::foldedText): a name is held
 * when one differing from it only in case is. */
class FoldedNames {
public:
    bool holds(const tstring& name) const;
    void add(const tstring& name);

private:
    std::set<tstring> m_folded;
};

/* The name in the host of a record or an entry of the drawing: the name itself where nothing
 * is renamed (merged with the host's of that name), else a bound name the table or dictionary
 * of the host does not hold (taken). */
typedef std::function<tstring(const tstring& name, const FoldedNames& taken)> BoundName;

/* A record or an entry of the drawing a bind names: its kind as a message gives it ("layer",
 * "text style" ...) and its name. */
struct NameToBind {
    const TCHAR* kind;
    tstring name;
};

/* The names each table or dictionary of the host would hold as the binds of one call are
 * checked in turn, by a key naming it; made from the host's own at the first look. */
typedef std::map<tstring, FoldedNames> NamesToHold;

/* The names the table or dictionary of the key holds in the pool, taken from the host's
 * (those the function gives) at the first look. */
FoldedNames& namesHeld(NamesToHold& pool, const tstring& key,
                       const std::function<FoldedNames()>& hostNames);

/* True when each of the names, bound in turn into a table or dictionary of the host that holds
 * taken (each bound name then held there too, so that the binds after it number past it),
 * takes a name no longer than kLongestSymbolName. Else false, and unless quiet the command
 * line names the first that does not fit and the limit. */
bool boundNamesFit(const std::vector<NameToBind>& names, FoldedNames& taken,
                   const BoundName& boundName, bool quiet);

} // namespace ovdb
