/* cad_test_util.h - what the tests of the host-dependent library share: chains made from
 * Lisp text by the host's own marshalling, chains and field lists written as text, captured
 * command-line output, and the library's Lisp forms defined in the test's Lisp namespace. */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "db_line.h"
#include "db_proc.h"
#include "db_symtab.h"
#include "fld_describe.h"
#include "lisp_app.h"
#include "lisp_host.h"
#include "lisp_forms.h"
#include "lisp_interp.h"
#include "lisp_resbuf.h"
#include "os_text.h"
#include "ov_diag.h"
#include "ov_rbfld.h"
#include "rx_host.h"

/* Half a turn in radians, for the tests' angles. */
inline constexpr double kPi = 3.14159265358979323846;

namespace cadtest {

inline std::string narrow(const std::basic_string<TCHAR>& text) {
    return ov::os::toDisk(text);
}

inline std::basic_string<TCHAR> wide(const std::string& text) {
    return ov::os::fromDisk(text);
}

/* The chain of the value of a Lisp expression, as the host passes it to an application (a
 * list: RTLB ... RTLE). The caller releases it. */
inline resbuf* lispChain(const std::string& source) {
    hostlisp::Interpreter::Result r = hostlisp::currentInterpreter().evaluate(wide(source));
    EXPECT_TRUE(r.ok) << narrow(r.error);
    return r.ok ? hostlisp::valueToResbuf(r.value) : nullptr;
}

/* A chain read back as Lisp values, written as Lisp would print them. */
inline std::string lispText(const resbuf* chain) {
    std::vector<hostlisp::ValuePtr> values;
    if (!hostlisp::resbufToValues(hostlisp::currentInterpreter(), chain, values))
        return "<unreadable>";
    std::string out;
    for (const hostlisp::ValuePtr& value : values)
        out += (out.empty() ? "" : " ") + narrow(hostlisp::toText(value, true));
    return out;
}

/* A new field list from its Lisp form (the caller destroys it). */
inline ov_FldList* lispFields(const std::string& lisp) {
    resbuf* chain = lispChain("'" + lisp);
    resbuf* cursor = chain;
    ov_FldList* list = ov_FldList_fromRb(&cursor, 0);
    ov_ResBuf_release(chain);
    return list;
}

/* A field list as "NAME:TYPE(value) ..." (fld_describe), without the current-field mark. */
inline std::string describe(ov_FldList* list) {
    std::string text = narrow(fld_describe::describe(list));
    text.erase(std::remove(text.begin(), text.end(), '*'), text.end());
    return text;
}

/* The command line's text while the fixture lives. */
inline std::string& printed() {
    static std::string text;
    return text;
}

inline void capture(const TCHAR* text) {
    printed() += narrow(text);
}

/* A fresh Lisp namespace with the library's forms and the test forms defined, the command
 * line captured and the diagnostics log off. */
struct LispFixture : ::testing::Test {
    void SetUp() override {
        hostlisp::resetDocuments();
        hostlisp::setCurrentApplication(nullptr);
        printed().clear();
        ovrx_setPrinter(capture);
        ov_Diag_disable();
        int code = 1;
        for (std::size_t i = 0; i < kLibraryFormCount; ++i, ++code)
            define(kLibraryForms[i], code);
        for (std::size_t i = 0; i < kTestFormCount; ++i, ++code)
            define(kTestForms[i], code);
    }
    void TearDown() override {
        ovrx_setPrinter(nullptr);
        hostlisp::resetDocuments();
        ov_Diag_disable();
    }
    static void define(const CadLispForm& form, int code) {
        ASSERT_EQ(acedDefun(form.name, code), RTNORM) << narrow(form.name);
        acedRegFunc(form.handler, code);
    }
    /* The value of the Lisp source as Lisp prints it, or "error: ...". */
    static std::string run(const std::string& source) {
        hostlisp::Interpreter::Result r = hostlisp::currentInterpreter().evaluate(wide(source));
        return r.ok ? narrow(hostlisp::toText(r.value, true)) : "error: " + narrow(r.error);
    }
};

/* A new working drawing, deleted with the object. */
struct Drawing {
    AcDbDatabase* db = new AcDbDatabase;
    Drawing() { acdbHostApplicationServices()->setWorkingDatabase(db); }
    ~Drawing() {
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
        delete db;
    }
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

    /* Adds a line to model space with the extended data (null for none; its applications
     * are registered first) and answers its entity name. */
    void addLine(ads_name name, const resbuf* xdata = nullptr) {
        for (const resbuf* item = xdata; item; item = item->rbnext)
            if (item->restype == 1001)
                acdbRegApp(item->resval.rstring);
        auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
        if (xdata) {
            EXPECT_EQ(line->setXData(xdata), Acad::eOk);
        }
        AcDbBlockTableRecord* space = nullptr;
        ASSERT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        AcDbObjectId id;
        ASSERT_EQ(space->appendAcDbEntity(id, line), Acad::eOk);
        space->close();
        line->close();
        ASSERT_EQ(acdbGetAdsName(name, id), Acad::eOk);
    }
};

} // namespace cadtest
