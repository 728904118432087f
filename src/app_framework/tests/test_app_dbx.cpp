/* Tests of the framework's build for modules without a Lisp interpreter: a drawing load still
 * makes the application's list, but nothing is defined in the drawing. */
#include <gtest/gtest.h>

#include "lisp_app.h"
#include "lisp_interp.h"
#include "ov_app.h"

namespace {

int handler() {
    return RSRSLT;
}

class DatabaseApp : public COv_App {
public:
    void addLispFunctions() override { addLispFunction(_T("dbxfn"), handler); }
};

} // namespace

TEST(AppFrameworkWithoutLisp, ADrawingLoadDefinesNoLispFunction) {
    hostlisp::resetDocuments();
    DatabaseApp app;
    EXPECT_EQ(app.onAppMessage(AcRx::kLoadDwgMsg, nullptr, _T("OVDBXSPY")), AcRx::kRetOK);
    ASSERT_NE(app.lispFunctions(), nullptr);
    EXPECT_EQ(app.lispFunctions()->dictionary()->numEntries(), 1u);
    EXPECT_EQ(app.defineLispFunctions(), RTNORM);
    hostlisp::Interpreter::Result r = hostlisp::currentInterpreter().evaluate(_T("(dbxfn)"));
    EXPECT_FALSE(r.ok);
    hostlisp::resetDocuments();
}
