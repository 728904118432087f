/* xref_graph.cpp - the graph of a drawing's external references. */
#include "db_blockreference.h"
#include "db_internal.h"
#include "db_xref.h"
#include "xref_internal.h"

/* Fills a graph: one node per reference block met, below the drawing that holds it. */
struct XrefGraphBuilder {
    // The graph being filled; its first node is always the host's root, which add relies on when
    // it marks nesting.
    AcDbXrefGraph& graph;
    // When false, reference blocks that no block reference uses are left out of the graph, along
    // with everything below them.
    bool includeGhosts;

    AcDbXrefGraphNode* add(const ovdb::tstring& name, AcDbObjectId block, AcDbDatabase* database,
                           AcDb::XrefStatus status, AcDbXrefGraphNode* from) {
        auto node = std::make_unique<AcDbXrefGraphNode>();
        node->m_name = name;
        node->m_block = block;
        node->m_database = database;
        node->m_status = status;
        if (from != nullptr) {
            // A node is nested when it hangs below another reference rather than directly below
            // the root.
            node->m_nested = from != graph.m_nodes.front().get();
            node->m_in.push_back(from);
            from->m_out.push_back(node.get());
        }
        graph.m_nodes.push_back(std::move(node));
        return graph.m_nodes.back().get();
    }

    // True when the block's reference iterator yields at least one reference; false also when no
    // iterator can be made.
    static bool isReferenced(const AcDbBlockTableRecord* block) {
        AcDbBlockReferenceIdIterator* references = nullptr;
        if (block->newBlockReferenceIdIterator(references) != Acad::eOk)
            return false;
        references->start();
        const bool referenced = !references->done();
        delete references;
        return referenced;
    }

    // Depth first: each reference block of the drawing becomes a node below from, then its own
    // drawing is walked below that node, so a drawing met through two paths gives two nodes.
    void walk(const AcDbDatabase* database, AcDbXrefGraphNode* from) {
        for (AcDbBlockTableRecord* block : ovdb::xrefBlocksOf(database)) {
            const bool ghost = !isReferenced(block);
            if (ghost && !includeGhosts)
                continue;
            AcDbDatabase* drawing = block->xrefDatabase();
            AcDbXrefGraphNode* node =
                add(ObjectAccess::name(block), block->objectId(), drawing,
                    ghost ? AcDb::kXrfUnreferenced : block->xrefStatus(), from);
            if (drawing != nullptr) // drawings read hold no cycles (xref.cpp)
                walk(drawing, node);
        }
    }
};

AcDbXrefGraphNode* AcDbXrefGraphNode::out(int index) const {
    // Indexes outside the range give null rather than failing; in and xrefNode by index do the
    // same.
    return index >= 0 && index < numOut() ? m_out[index] : nullptr;
}

AcDbXrefGraphNode* AcDbXrefGraphNode::in(int index) const {
    return index >= 0 && index < numIn() ? m_in[index] : nullptr;
}

AcDbXrefGraphNode* AcDbXrefGraph::xrefNode(int index) const {
    return index >= 0 && index < numNodes() ? m_nodes[index].get() : nullptr;
}

AcDbXrefGraphNode* AcDbXrefGraph::xrefNode(const TCHAR* name) const {
    // Names are compared without regard to case, and the first match wins; a null name finds
    // nothing.
    for (const auto& node : m_nodes)
        if (name != nullptr && _tcsicmp(node->name(), name) == 0)
            return node.get();
    return nullptr;
}

AcDbXrefGraphNode* AcDbXrefGraph::xrefNode(AcDbObjectId btrId) const {
    // A null id matches nothing, so the root, whose block id is null, cannot be found this way.
    for (const auto& node : m_nodes)
        if (!btrId.isNull() && node->btrId() == btrId)
            return node.get();
    return nullptr;
}

AcDbXrefGraphNode* AcDbXrefGraph::xrefNode(const AcDbDatabase* database) const {
    for (const auto& node : m_nodes)
        if (database != nullptr && node->database() == database)
            return node.get();
    return nullptr;
}

Acad::ErrorStatus acdbGetHostDwgXrefGraph(AcDbDatabase* host, AcDbXrefGraph& graph,
                                          bool includeGhosts) {
    // Reset first, so after a failure the graph is left empty.
    graph.reset();
    if (host == nullptr)
        return Acad::eInvalidInput;
    const TCHAR* fileName = nullptr;
    host->getFilename(fileName);
    ovdb::tstring name = fileName != nullptr ? fileName : _T("");
    // Keeps only the file name without folder or extension, e.g. "C:\d\plan.dwg" gives "plan";
    // with no separator, npos + 1 wraps to 0 and nothing is erased.
    name.erase(0, name.find_last_of(_T("\\/")) + 1);
    const size_t dot = name.find_last_of(_T('.'));
    if (dot != ovdb::tstring::npos)
        name.erase(dot);
    XrefGraphBuilder builder{graph, includeGhosts};
    AcDbXrefGraphNode* root = builder.add(name, AcDbObjectId(), host, AcDb::kXrfNotAnXref, nullptr);
    builder.walk(host, root);
    return Acad::eOk;
}
