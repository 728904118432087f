/* Tests of documents: several open drawings, switching the current one (working database,
 * Lisp namespace), document-manager reactors, and the drawing messages applications get. */
#include <gtest/gtest.h>

#include "ap_host.h"
#include "ap_window.h"
#include "ed_host.h"
#include "gs_view.h"
#include "lisp_interp.h"
#include "os_system.h"
#include "os_text.h"
#include "rx_host.h"

namespace {

std::string printed;
void record(const TCHAR* text) {
    printed += ov::os::toDisk(text);
}

struct Watcher : AcApDocManagerReactor {
    std::vector<std::string> seen;
    void documentCreated(AcApDocument* d) override { add("created", d); }
    void documentToBeDestroyed(AcApDocument* d) override { add("closing", d); }
    void documentDestroyed(const TCHAR* file) override {
        seen.push_back("destroyed " + ov::os::toDisk(file));
    }
    void documentBecameCurrent(AcApDocument* d) override { add("current", d); }
    void add(const char* what, AcApDocument* d) {
        seen.push_back(std::string(what) + " " + ov::os::toDisk(d->docTitle()));
    }
};

struct Documents : ::testing::Test {
    void SetUp() override {
        printed.clear();
        ovrx_setPrinter(record);
    }
    void TearDown() override {
        hostap::closeAllDocuments();
        ovrx_unloadAll();
        ovrx_setPrinter(nullptr);
    }
    std::string lisp(const char* source) {
        hostlisp::Interpreter::Result r =
            hostlisp::currentInterpreter().evaluate(ov::os::fromDisk(source));
        return r.ok ? ov::os::toDisk(hostlisp::toText(r.value, true)) : "error";
    }
};

} // namespace

TEST_F(Documents, SwitchingSetsTheWorkingDatabaseAndTheLispNamespace) {
    Watcher watcher;
    acDocManager->addReactor(&watcher);
    AcApDocument* first = hostap::openDocument(std::make_unique<AcDbDatabase>(), nullptr);
    lisp("(setq here 1)");
    AcApDocument* second =
        hostap::openDocument(std::make_unique<AcDbDatabase>(), _T("/tmp/plant/Unit 2.dwg"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(acDocManager->documentCount(), 2);
    EXPECT_EQ(curDoc(), second);
    EXPECT_EQ(ov::os::toDisk(second->docTitle()), "Unit 2.dwg");
    EXPECT_EQ(ov::os::toDisk(first->docTitle()), "Drawing1.dwg");
    // Documents carry full names: a file's Windows name, or a new drawing's in the working
    // folder, which with its title is what DWGPREFIX and DWGNAME show for it.
    EXPECT_EQ(ov::os::toDisk(second->fileName()), "C:\\tmp\\plant\\Unit 2.dwg");
    const std::string firstName = ov::os::toDisk(first->fileName());
    EXPECT_EQ(firstName, ov::os::toDisk(hosted::workingFolder()) + "Drawing1.dwg");
    EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), second->database());
    EXPECT_EQ(lisp("here"), "nil"); // each drawing has its own symbols
    ASSERT_EQ(acDocManager->setCurDocument(first), Acad::eOk);
    EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), first->database());
    EXPECT_EQ(lisp("here"), "1");
    std::string quoted = "\"";
    for (char c : firstName)
        quoted += c == '\\' ? std::string("\\\\") : std::string(1, c);
    EXPECT_EQ(lisp("(strcat (getvar \"DWGPREFIX\") (getvar \"DWGNAME\"))"), quoted + "\"");
    EXPECT_EQ(acDocManager->setCurDocument(reinterpret_cast<AcApDocument*>(&watcher)),
              Acad::eInvalidInput);
    // Closing the current document makes the last open one current.
    EXPECT_TRUE(hostap::closeDocument(first));
    EXPECT_FALSE(hostap::closeDocument(first));
    EXPECT_EQ(curDoc(), second);
    EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), second->database());
    int count = 0;
    AcApDocumentIterator* it = acDocManager->newAcApDocumentIterator();
    for (; !it->done(); it->step())
        ++count;
    delete it;
    EXPECT_EQ(count, 1);
    EXPECT_EQ(watcher.seen,
              (std::vector<std::string>{"current Drawing1.dwg", "created Drawing1.dwg",
                                        "current Unit 2.dwg", "created Unit 2.dwg",
                                        "current Drawing1.dwg", "closing Drawing1.dwg",
                                        "current Unit 2.dwg", "destroyed " + firstName}));
    acDocManager->removeReactor(&watcher);
}

TEST_F(Documents, ApplicationsHearOfEveryDrawing) {
    AcApDocument* first = hostap::openDocument(std::make_unique<AcDbDatabase>(), nullptr);
    AcApDocument* second = hostap::openDocument(std::make_unique<AcDbDatabase>(), nullptr);
    // Loaded with two drawings open: both get the drawing-load message and the function.
    ASSERT_TRUE(acrxLoadModule(_T("ovtestap.arx"), false));
    EXPECT_EQ(curDoc(), second);
    EXPECT_EQ(lisp("(aploads)"), "2");
    acDocManager->setCurDocument(first);
    EXPECT_EQ(lisp("(aploads)"), "2");
    // A new drawing gets it too; a closed one sends the unload message.
    hostap::openDocument(std::make_unique<AcDbDatabase>(), nullptr);
    EXPECT_EQ(lisp("(aploads)"), "3");
    printed.clear();
    hostap::closeDocument(first);
    EXPECT_EQ(printed, "drawing unloaded\n");
}

TEST_F(Documents, StringsSentToADocumentRunWhenItsCommandLineIsFree) {
    AcApDocument* first = hostap::openDocument(std::make_unique<AcDbDatabase>(), nullptr);
    AcApDocument* second = hostap::openDocument(std::make_unique<AcDbDatabase>(), nullptr);
    // Sent while a command loop runs a Lisp expression: it waits for the expression to end,
    // then runs in its own document as typed there.
    hostlisp::currentInterpreter().defineNative(
        _T("SENDTOFIRST"), [first](hostlisp::Interpreter&, const std::vector<hostlisp::ValuePtr>&) {
            EXPECT_EQ(acDocManager->sendStringToExecute(first, _T("(princ \"[sent]\")\n")),
                      Acad::eOk);
            return hostlisp::ValuePtr();
        });
    EXPECT_EQ(hosted::runTyped(_T("(progn (sendtofirst) (princ \"[expression]\"))\n")), RTNORM);
    EXPECT_LT(printed.find("[expression]"), printed.find("[sent]")) << printed;
    EXPECT_EQ(curDoc(), first);
    // With the command line free it runs at once, commands and their answers included.
    ASSERT_EQ(acDocManager->sendStringToExecute(second, _T("LINE 0,0 5,5\n\n")), Acad::eOk);
    EXPECT_EQ(curDoc(), second);
    EXPECT_EQ(lisp("(cdr (assoc 11 (entget (entlast))))"), "(5.0 5.0 0.0)");
    EXPECT_EQ(acDocManager->sendStringToExecute(second, nullptr), Acad::eInvalidInput);
    hostap::closeDocument(first);
    EXPECT_EQ(acDocManager->sendStringToExecute(first, _T("(setq x 1)\n")), Acad::eInvalidInput);
}

TEST_F(Documents, TheTransactionManagerFlushesQueuedGraphics) {
    ovgs_resetViews();
    AcApDocument* document = hostap::openDocument(std::make_unique<AcDbDatabase>(), nullptr);
    AcGsModel* model = acgsGetGsManager()->getDBModel();
    document->transactionManager()->flushGraphics();
    EXPECT_EQ(model->invalidations(), 0); // nothing queued
    document->transactionManager()->queueForGraphicsFlush();
    document->transactionManager()->flushGraphics();
    document->transactionManager()->flushGraphics();
    EXPECT_EQ(model->invalidations(), 1);
    EXPECT_EQ(acrxDynamicLinker()->ProductLcid(), 0x409u);
}

namespace {

std::vector<UINT> watched;
void watchHost(const MSG* message) {
    watched.push_back(message->message);
}

TEST_F(Documents, MainWindowHoldsTheDrawingWindowAndShowsMessagesToWatchers) {
    ov::os::resetWindows();
    hostap::openDocument(std::make_unique<AcDbDatabase>(), _T("/tmp/plant/Unit 2.dwg"));
    HWND main = adsw_acadMainWnd();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(adsw_acadMainWnd(), main);
    EXPECT_EQ(FindWindow(NULL, OV_HOST_MAIN_TITLE), main);
    HWND drawing = GetWindow(GetWindow(main, GW_CHILD), GW_CHILD);
    TCHAR title[64];
    GetWindowText(drawing, title, 64);
    EXPECT_EQ(ov::os::tstring(title), ov::os::tstring(_T("Unit 2.dwg")));

    watched.clear();
    EXPECT_TRUE(acedRegisterWatchWinMsg(watchHost));
    PostMessage(main, WM_KEYDOWN, VK_ESCAPE, 0);
    SendMessage(main, WM_COMMAND, 4300, 0);
    ov::os::dispatchPostedMessages();
    EXPECT_EQ(watched, (std::vector<UINT>{WM_COMMAND, WM_KEYDOWN}));
    EXPECT_TRUE(acedRemoveWatchWinMsg(watchHost));
    EXPECT_FALSE(acedRemoveWatchWinMsg(watchHost));

    /* Windows reset by a test are made again on the next call. */
    ov::os::resetWindows();
    EXPECT_TRUE(IsWindow(adsw_acadMainWnd()));
    ov::os::resetWindows();
}

} // namespace
