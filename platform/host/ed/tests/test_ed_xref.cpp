/* Tests of the commands that deep-clone a drawing into the working one, as programs run
 * them: XREF Bind (BINDTYPE 0 binds, 1 inserts) and INSERT of a drawing file. A reactor
 * captures the reference graph when XREF starts, as the product's reactors do, and hears the
 * begin and end of each clone with its context and id mapping. */
#include <gtest/gtest.h>

#include "ed_test_print.h"
#include "db_database.h"
#include "db_line.h"
#include "db_xref.h"
#include "ed_api.h"
#include "ed_commands.h"
#include "ed_editor.h"
#include "ed_host.h"
#include "rx_host.h"

namespace {

/* What a reactor heard: the clone's destination at its begin, whether the mapping was still
 * empty then, and at its end the context and the clone of the source line (found by its
 * handle in the mapping's source drawing). */
struct CloneListener : AcEditorReactor {
    AcDbXrefGraph graph;
    int begins = 0, ends = 0;
    AcDbDatabase* destination = nullptr;
    bool emptyAtBegin = false;
    bool sourceInGraph = false; // the source drawing is the graph's node of the reference
    AcDb::DeepCloneType context = AcDb::kDcCopy;
    AcDbObjectId clone;
    Adesk::UInt64 lineHandle = 0;

    void commandWillStart(const TCHAR* command) override {
        if (_tcscmp(command, _T("XREF")) == 0)
            acedGetCurDwgXrefGraph(graph);
    }
    AcDbIdPair sourceLine(const AcDbIdMapping& mapping) const {
        AcDbObjectId source;
        if (mapping.origDb() != nullptr)
            mapping.origDb()->getAcDbObjectId(source, false, AcDbHandle(lineHandle));
        return AcDbIdPair(source, AcDbObjectId(), false);
    }
    void beginDeepClone(AcDbDatabase* to, AcDbIdMapping& mapping) override {
        ++begins;
        destination = to;
        AcDbIdPair pair = sourceLine(mapping);
        emptyAtBegin = !pair.key().isNull() && !mapping.compute(pair);
    }
    void endDeepClone(AcDbIdMapping& mapping) override {
        ++ends;
        context = mapping.deepCloneContext();
        AcDbXrefGraphNode* node = graph.xrefNode(_T("PART"));
        sourceInGraph = node != nullptr && node->database() == mapping.origDb();
        AcDbIdPair pair = sourceLine(mapping);
        if (mapping.compute(pair))
            clone = pair.value();
    }
};

} // namespace

TEST(XrefCommand, BindAndInsertTellReactorsTheContextAndTheMapping) {
    ovrx_setPrinter(quiet);
    hosted::resetSystemVariables();
    hosted::clearInput();
    Adesk::UInt64 lineHandle = 0;
    {
        AcDbDatabase part;
        auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0));
        line->setDatabaseDefaults(&part);
        AcDbBlockTableRecord* space = nullptr;
        ASSERT_EQ(acdbOpenObject(space, part.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        ASSERT_EQ(space->appendAcDbEntity(line), Acad::eOk);
        lineHandle = line->objectHandle().value();
        line->close();
        space->close();
        ASSERT_EQ(part.saveAs(_T("ed_xref_part.dwg")), Acad::eOk);
    }
    const struct {
        short bindType;
        bool insertCommand; // INSERT of the file, else XREF attach and bind
        AcDb::DeepCloneType context;
    } cases[] = {
        {0, false, AcDb::kDcXrefBind}, {1, false, AcDb::kDcXrefInsert}, {0, true, AcDb::kDcInsert}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.context);
        resbuf bindType{};
        bindType.restype = RTSHORT;
        bindType.resval.rint = c.bindType;
        ASSERT_EQ(acedSetVar(_T("BINDTYPE"), &bindType), RTNORM);
        auto* db = new AcDbDatabase;
        acdbHostApplicationServices()->setWorkingDatabase(db);
        CloneListener listener;
        listener.lineHandle = lineHandle;
        acedEditor()->addReactor(&listener);
        const int status =
            c.insertCommand ? acedCommand(RTSTR, _T("_.insert"), RTSTR, _T("ed_xref_part.dwg"),
                                          RTSTR, _T("3,0"), RTSTR, _T(""), RTSTR, _T("0"), 0)
                            : acedCommand(RTSTR, _T("_.xref"), RTSTR, _T("_attach"), RTSTR,
                                          _T("PART=ed_xref_part.dwg"), RTSTR, _T("3,0"), RTSTR,
                                          _T(""), RTSTR, _T(""), RTSTR, _T("0"), RTSTR,
                                          _T("_.xref"), RTSTR, _T("_bind"), RTSTR, _T("part"), 0);
        acedEditor()->removeReactor(&listener);
        EXPECT_EQ(status, RTNORM);
        EXPECT_EQ(listener.begins, 1);
        EXPECT_EQ(listener.ends, 1);
        EXPECT_EQ(listener.destination, db);
        EXPECT_TRUE(listener.emptyAtBegin);
        EXPECT_EQ(listener.context, c.context);
        EXPECT_EQ(listener.sourceInGraph, !c.insertCommand);
        ASSERT_FALSE(listener.clone.isNull());
        AcDbLine* bound = nullptr;
        ASSERT_EQ(acdbOpenObject(bound, listener.clone, AcDb::kForRead), Acad::eOk);
        EXPECT_EQ(bound->database(), db);
        EXPECT_TRUE(bound->endPoint().isEqualTo(AcGePoint3d(4, 0, 0)));
        bound->close();
        delete db;
    }
    ovrx_setPrinter(nullptr);
    hosted::resetSystemVariables();
}
