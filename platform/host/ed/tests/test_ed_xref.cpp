/* Tests of the XREF command as programs run it: a reactor that captures the reference graph
 * when XREF starts and hears the deep clone of a bind, as the product's reactors do. */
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

/* Captures the graph when XREF starts; at the end of a clone, the context and whether the
 * captured node of the bound drawing finds the source line's clone in the mapping. */
struct BindListener : AcEditorReactor {
    AcDbXrefGraph graph;
    AcDb::DeepCloneType context = AcDb::kDcCopy;
    AcDbObjectId clone;
    void commandWillStart(const TCHAR* command) override {
        if (_tcscmp(command, _T("XREF")) == 0)
            acedGetCurDwgXrefGraph(graph);
    }
    void endDeepClone(AcDbIdMapping& mapping) override {
        context = mapping.deepCloneContext();
        AcDbXrefGraphNode* node = graph.xrefNode(_T("PART"));
        if (node == nullptr || node->database() == nullptr)
            return;
        AcDbObjectId source;
        node->database()->getAcDbObjectId(source, false, AcDbHandle(lineHandle));
        AcDbIdPair pair(source, AcDbObjectId(), false);
        if (mapping.compute(pair))
            clone = pair.value();
    }
    Adesk::UInt64 lineHandle = 0;
};

} // namespace

TEST(XrefCommand, BindTellsReactorsWithTheGraphCapturedAtTheStart) {
    ovrx_setPrinter(quiet);
    hosted::resetSystemVariables();
    hosted::clearInput();
    BindListener listener;
    {
        AcDbDatabase part;
        auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0));
        line->setDatabaseDefaults(&part);
        AcDbBlockTableRecord* space = nullptr;
        ASSERT_EQ(acdbOpenObject(space, part.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        ASSERT_EQ(space->appendAcDbEntity(line), Acad::eOk);
        listener.lineHandle = line->objectHandle().value();
        line->close();
        space->close();
        ASSERT_EQ(part.saveAs(_T("ed_xref_part.dwg")), Acad::eOk);
    }
    auto* db = new AcDbDatabase;
    acdbHostApplicationServices()->setWorkingDatabase(db);
    acedEditor()->addReactor(&listener);
    EXPECT_EQ(acedCommand(RTSTR, _T("_.xref"), RTSTR, _T("_attach"), RTSTR,
                          _T("PART=ed_xref_part.dwg"), RTSTR, _T("3,0"), RTSTR, _T(""), RTSTR,
                          _T(""), RTSTR, _T("0"), RTSTR, _T("_.xref"), RTSTR, _T("_bind"), RTSTR,
                          _T("part"), 0),
              RTNORM);
    acedEditor()->removeReactor(&listener);
    EXPECT_EQ(listener.context, AcDb::kDcXrefBind);
    ASSERT_FALSE(listener.clone.isNull());
    AcDbLine* bound = nullptr;
    ASSERT_EQ(acdbOpenObject(bound, listener.clone, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(bound->database(), db);
    EXPECT_TRUE(bound->endPoint().isEqualTo(AcGePoint3d(4, 0, 0)));
    bound->close();
    delete db;
    ovrx_setPrinter(nullptr);
    hosted::resetSystemVariables();
}
