/* files.cpp - the console host's drawing-file commands: OPEN reads a drawing (this host's
 * binary format or DXF, told by its content) in place of the current one, SAVE / QSAVE write
 * the current drawing to its file, SAVEAS asks for a format and a name (the format's extension
 * added to a name without one); and the question whether to save a drawing's changes before it
 * goes (with FILEDIA 0, OPEN asks on the command line whether to discard them instead). */
#include <memory>

#include "ap_host.h"
#include "db_files.h"
#include "db_proxy.h"
#include "db_xref.h"
#include "ed_api.h"
#include "ed_editor.h"
#include "ed_host.h"
#include "os_answer.h"
#include "os_msgbox.h"
#include "ovhost.h"
#include "rx_host.h"

namespace ovhost {

bool endsWith(const tstring& text, const TCHAR* ending) {
    tstring tail = ending;
    if (text.size() < tail.size())
        return false;
    return _tcsicmp(text.c_str() + text.size() - tail.size(), ending) == 0;
}

namespace {

// Prints what failed for the file and why; the reason's own "X: " before it ("X: cannot be
// written (...)") is left out, the message names the file already.
void complain(const TCHAR* what, const tstring& fileName) {
    tstring message = tstring(what) + _T(" \"") + fileName + _T("\"");
    tstring detail = ovdb_lastFileError();
    const tstring named = fileName + _T(": ");
    if (detail.compare(0, named.size(), named) == 0)
        detail.erase(0, named.size());
    if (!detail.empty())
        message += _T(": ") + detail;
    ovrx_print((message + _T("\n")).c_str());
}

/* The file a document's drawing was read from or saved to; "" for a drawing never saved. */
tstring savedFile(AcApDocument* document) {
    const TCHAR* file = nullptr;
    return document->database()->getFilename(file) == Acad::eOk && file ? file : _T("");
}

/* True when the last part of a file name has an extension (a '.' in it). */
bool hasExtension(const tstring& fileName) {
    const size_t slash = fileName.find_last_of(_T("/\\"));
    return fileName.find(_T('.'), slash == tstring::npos ? 0 : slash + 1) != tstring::npos;
}

/* The name a drawing of the format is saved under: the name given, with the format's
 * extension added when it has none. */
tstring savedName(const tstring& fileName, bool dxf) {
    return hasExtension(fileName) ? fileName : fileName + (dxf ? _T(".dxf") : _T(".dwg"));
}

/* The notice of a drawing opened with proxies: how many, and how many are drawn from their
 * proxy graphics (none while PROXYSHOW is 0). */
void noticeProxies(AcDbDatabase* database) {
    int proxies = 0, withGraphics = 0;
    ovdb_countProxies(database, proxies, withGraphics);
    if (proxies == 0)
        return;
    TCHAR line[300];
    if (ovdb_proxyShow() == 1)
        _sntprintf(line, sizeof line / sizeof line[0],
                   _T("Proxy information: %d object(s) of classes not loaded are kept as ")
                   _T("proxies; %d of them are drawn from their proxy graphics.\n"),
                   proxies, withGraphics);
    else
        _sntprintf(line, sizeof line / sizeof line[0],
                   _T("Proxy information: %d object(s) of classes not loaded are kept as ")
                   _T("proxies; none is drawn (PROXYSHOW 0).\n"),
                   proxies);
    ovrx_print(line);
}

/* Reads a drawing file into a new database named by the file's full name, so that the
 * drawings it attaches are found from its folder; null (with the complaint printed) on
 * failure. The file's content tells its format (this host's drawing file or DXF), else its
 * extension. */
std::unique_ptr<AcDbDatabase> readDrawing(const tstring& fileName) {
    hosted::notifyBeginDwgOpen(fileName.c_str());
    auto database = std::make_unique<AcDbDatabase>(false, true);
    const OvDbFileKind kind = ovdb_fileKind(fileName.c_str());
    const bool dxf = kind == OvDbFileKind::kDxf ||
                     (kind == OvDbFileKind::kNone && endsWith(fileName, _T(".dxf")));
    Acad::ErrorStatus status =
        dxf ? database->dxfIn(fileName.c_str()) : database->readDwgFile(fileName.c_str());
    if (status != Acad::eOk) {
        complain(_T("Cannot open the drawing"), fileName);
        database.reset();
    } else {
        database->setFilename(hostap::drawingFileName(fileName.c_str()).c_str());
        noticeProxies(database.get());
        acdbResolveCurrentXRefs(database.get()); // the drawings it attaches
    }
    hosted::notifyEndDwgOpen(fileName.c_str(), database.get());
    return database;
}

/* Writes the current drawing, binary or DXF. The reactors hear of the save under the file's
 * full name; after it the drawing and its document take that name, and the drawing counts as
 * unchanged, also when a reactor touched it as the save completed. */
bool writeDrawing(const tstring& fileName, bool dxf) {
    AcApDocument* document = curDoc();
    if (!document || fileName.empty())
        return false;
    AcDbDatabase* database = document->database();
    const tstring path = hostap::drawingFileName(fileName.c_str());
    hostap::sendToApplications(AcRx::kSaveMsg);
    hosted::notifyBeginSave(database, path.c_str());
    database->updateExt(true); // a saved drawing carries its current extents
    Acad::ErrorStatus status =
        dxf ? database->dxfOut(fileName.c_str()) : database->saveAs(fileName.c_str());
    if (status != Acad::eOk) {
        complain(_T("Cannot save the drawing as"), fileName);
        return false;
    }
    hostap::setDocumentFile(document, path.c_str());
    hosted::notifySaveComplete(database, path.c_str());
    database->clearModified();
    return true;
}

int askText(const TCHAR* prompt, tstring& answer) {
    TCHAR text[1024];
    int status = acedGetString(1, prompt, text, 1024);
    if (status == RTNORM)
        answer = text;
    return status;
}

/* With file dialogs off (FILEDIA 0), OPEN asks on the command line whether the changes of
 * the modified current drawing may be discarded: Yes opens without saving them, No cancels
 * the command. True when the open may go on. */
bool discardOnCommandLine(AcApDocument* document) {
    AcDbDatabase* database = document ? document->database() : nullptr;
    TCHAR answer[32] = {0};
    if (!database || database->modificationCount() == 0)
        return true;
    acedInitGet(0, _T("Yes No"));
    int status =
        acedGetKword(_T("Really want to discard all changes to drawing? [Yes/No] <No>: "), answer);
    return status == RTNORM && tstring(answer) == _T("Yes");
}

bool fileDialogsOff() {
    resbuf value = {};
    return acedGetVar(_T("FILEDIA"), &value) == RTNORM && value.restype == RTSHORT &&
           value.resval.rint == 0;
}

int openCommand() {
    if (fileDialogsOff() ? !discardOnCommandLine(curDoc()) : !settleChanges(curDoc()))
        return RTCAN;
    tstring fileName;
    if (askText(_T("Enter name of drawing to open: "), fileName) != RTNORM || fileName.empty())
        return RTCAN;
    // A name without an extension that holds no drawing stands for the drawing SAVEAS saved
    // under it (.dwg, else .dxf).
    if (!hasExtension(fileName) && ovdb_fileKind(fileName.c_str()) == OvDbFileKind::kNone)
        for (bool dxf : {false, true})
            if (ovdb_fileKind(savedName(fileName, dxf).c_str()) != OvDbFileKind::kNone) {
                fileName = savedName(fileName, dxf);
                break;
            }
    AcApDocument* old = curDoc();
    if (!openDrawingFile(fileName))
        return RTCAN;
    if (old)
        hostap::closeDocument(old);
    return RTNORM;
}

int saveCommand() {
    AcApDocument* document = curDoc();
    if (!document)
        return RTCAN;
    tstring fileName = savedFile(document);
    if (fileName.empty()) {
        if (askText(_T("Save drawing as: "), fileName) != RTNORM || fileName.empty())
            return RTCAN;
        fileName = savedName(fileName, false);
    }
    return writeDrawing(fileName, endsWith(fileName, _T(".dxf"))) ? RTNORM : RTCAN;
}

int saveAsCommand() {
    TCHAR format[133];
    acedInitGet(0, _T("Dwg DXf"));
    int status = acedGetKword(_T("Enter file format [Dwg/DXf] <Dwg>: "), format);
    if (status != RTNORM && status != RTNONE)
        return RTCAN;
    bool dxf = status == RTNORM && tstring(format) == _T("DXf");
    tstring fileName;
    if (askText(_T("Save drawing as: "), fileName) != RTNORM || fileName.empty())
        return RTCAN;
    return writeDrawing(savedName(fileName, dxf), dxf) ? RTNORM : RTCAN;
}

} // namespace

bool settleChanges(AcApDocument* document) {
    AcDbDatabase* database = document ? document->database() : nullptr;
    if (!database || database->modificationCount() == 0)
        return true;
    if (curDoc() != document)
        acDocManager->setCurDocument(document);
    tstring name = savedFile(document);
    if (name.empty())
        name = document->docTitle();
    size_t unanswered = ov::os::unansweredQuestions();
    int answer = MessageBox(nullptr, (_T("Save changes to ") + name + _T("?")).c_str(),
                            kHostCaption, MB_YESNOCANCEL | MB_ICONWARNING | MB_DEFBUTTON3);
    if (ov::os::unansweredQuestions() != unanswered) {
        ovrx_print((_T("Nobody answered whether to save the changes to \"") + name +
                    _T("\"; the run stops here and the changes are not saved.\n"))
                       .c_str());
        hosted::clearInput();
        return false;
    }
    if (answer == IDYES)
        return saveCommand() == RTNORM;
    return answer == IDNO;
}

void addFileCommands() {
    hosted::addHostCommand(_T("OPEN"), openCommand);
    hosted::addHostCommand(_T("SAVE"), saveCommand);
    hosted::addHostCommand(_T("QSAVE"), saveCommand);
    hosted::addHostCommand(_T("SAVEAS"), saveAsCommand);
}

bool openDrawingFile(const tstring& fileName) {
    std::unique_ptr<AcDbDatabase> database = readDrawing(fileName);
    if (!database)
        return false;
    AcDbDatabase* opened = database.get();
    hostap::openDocument(std::move(database), fileName.c_str());
    hosted::notifyDwgFileOpened(opened, hostap::drawingFileName(fileName.c_str()).c_str());
    return true;
}

} // namespace ovhost
