/* bound_names.cpp - the names of a host's tables and dictionaries without regard to case, and
 * the check that the names a bind gives fit (bound_names.h). */
#include "bound_names.h"

#include "os_text.h"
#include "rx_host.h"

namespace ovdb {

// A name counts as held when its folded form is in the set, so "Walls" is held once "WALLS" has
// been added.
bool FoldedNames::holds(const tstring& name) const {
    return m_folded.count(ov::os::foldedText(name)) != 0;
}

void FoldedNames::add(const tstring& name) {
    m_folded.insert(ov::os::foldedText(name));
}

// try_emplace adds an empty entry only for a key the pool lacks, and only then are the host's
// names fetched. A later call with the same key returns the names earlier checks added, not a
// fresh copy of the host's.
FoldedNames& namesHeld(NamesToHold& pool, const tstring& key,
                       const std::function<FoldedNames()>& hostNames) {
    auto [held, fresh] = pool.try_emplace(key);
    if (fresh)
        held->second = hostNames();
    return held->second;
}

bool boundNamesFit(const std::vector<NameToBind>& names, FoldedNames& taken,
                   const BoundName& boundName, bool quiet) {
    for (const NameToBind& one : names) {
        // boundName is given the names taken so far, so it can pick a name that none of them folds
        // to.
        const tstring bound = boundName(one.name, taken);
        if (bound.size() > kLongestSymbolName) {
            if (!quiet)
                ovrx_print((_T("** The ") + tstring(one.kind) + _T(" \"") + one.name +
                            _T("\" cannot be bound: its bound name would be longer than ") +
                            ov::os::fromDisk(std::to_string(kLongestSymbolName)) +
                            _T(" characters.\n"))
                               .c_str());
            return false;
        }
        // The bound name is added before the next name is bound, so that binds after it avoid it.
        // On a failure, taken keeps the names added before the one that did not fit.
        taken.add(bound);
    }
    return true;
}

} // namespace ovdb
