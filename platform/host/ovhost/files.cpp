/* files.cpp - the console host's drawing-file commands: OPEN reads a drawing (this host's
 * binary format or DXF, told by its content) in place of the current one, SAVE / QSAVE write
 * the current drawing to its file in the format the file holds, SAVEAS asks for a format and
 * a name (the format's extension added to a name without one), and asks before it replaces a
 * file, and a drawing opened again in another document is read-only there (no save onto its
 * file); and the question
 * whether to save a drawing's changes before it goes (with FILEDIA 0,
 * OPEN asks on the command line whether to discard them instead). A name typed in double
 * quotes is taken without them (hosted::askFileName). */
#include <sys/stat.h>

#include <memory>

#include "ap_host.h"
#include "db_files.h"
#include "db_proxy.h"
#include "db_xref.h"
#include "ed_api.h"
#include "ed_editor.h"
#include "ed_host.h"
#include "os_answer.h"
#include "os_files.h"
#include "os_msgbox.h"
#include "os_path.h"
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

/* The name a drawing of the format is saved under: the name given, with the format's
 * extension added when it has none. */
tstring savedName(const tstring& fileName, bool dxf) {
    return hosted::hasExtension(fileName) ? fileName : fileName + (dxf ? _T(".dxf") : _T(".dwg"));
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

/* Whether a drawing file is DXF: told by its content (this host's drawing file or DXF), else,
 * for a file that holds neither or does not exist, by its extension. */
bool isDxfFile(const tstring& fileName) {
    const OvDbFileKind kind = ovdb_fileKind(fileName.c_str());
    return kind == OvDbFileKind::kDxf ||
           (kind == OvDbFileKind::kNone && endsWith(fileName, _T(".dxf")));
}

/* Whether two names name one file: the same full name, or the same file reached through a
 * link. */
bool sameFile(const tstring& one, const tstring& other) {
    if (hostap::drawingFileName(one.c_str()) == hostap::drawingFileName(other.c_str()))
        return true;
    struct stat first, second;
    return stat(ov::os::nativePath(one).c_str(), &first) == 0 &&
           stat(ov::os::nativePath(other).c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

/* The first open document, other than except, whose drawing was read from or saved to the
 * file; null when none holds it. The first to hold a file owns it: a drawing opened again in
 * another document is read-only there. */
AcApDocument* holderOf(const tstring& fileName, AcApDocument* except) {
    std::unique_ptr<AcApDocumentIterator> each(acDocManager->newAcApDocumentIterator());
    for (; !each->done(); each->step()) {
        AcApDocument* document = each->document();
        const tstring held = document == except ? tstring() : savedFile(document);
        if (!held.empty() && sameFile(held, fileName))
            return document;
    }
    return nullptr;
}

/* The document that owns a file: the first open one holding it; null when none does. */
AcApDocument* ownerOf(const tstring& fileName) {
    return holderOf(fileName, nullptr);
}

/* Whether the current drawing may be written to a file: not while another open document owns
 * it, whose own save would then replace this one's unseen (said, naming that document, and
 * nothing is saved). */
bool ownedByNoOther(const tstring& fileName) {
    AcApDocument* owner = ownerOf(fileName);
    if (owner && owner != curDoc())
        ovrx_print((_T("Cannot save the drawing as \"") + fileName + _T("\": the open drawing ") +
                    owner->docTitle() + _T(" holds that file; the drawing is not saved.\n"))
                       .c_str());
    return !owner || owner == curDoc();
}

/* Reads a drawing file into a new database named by the file's full name, so that the
 * drawings it attaches are found from its folder; null (with the complaint printed) on
 * failure. The file's format as isDxfFile tells it. */
std::unique_ptr<AcDbDatabase> readDrawing(const tstring& fileName) {
    hosted::notifyBeginDwgOpen(fileName.c_str());
    auto database = std::make_unique<AcDbDatabase>(false, true);
    const bool dxf = isDxfFile(fileName);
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

/* Undo recording of a database off while it lives, then as it was. */
class NoUndoRecording {
public:
    explicit NoUndoRecording(AcDbDatabase* database)
        : m_database(database), m_was(database->undoRecording()) {
        m_database->disableUndoRecording(true);
    }
    ~NoUndoRecording() { m_database->disableUndoRecording(!m_was); }
    NoUndoRecording(const NoUndoRecording&) = delete;
    NoUndoRecording& operator=(const NoUndoRecording&) = delete;

private:
    AcDbDatabase* m_database;
    bool m_was;
};

/* Writes the current drawing, binary or DXF. Saved into another folder, its references'
 * relative paths are made to name the files they named (put back when the save fails). The
 * reactors hear of the save under the file's full name; after it the drawing and its document take
 * that name, and the drawing counts as unchanged, also when a reactor touched it as the save
 * completed. A save is no step of undo: what the applications write in the drawing as it is saved
 * is written without undo, and stays when the steps before the save are undone. */
bool writeDrawing(const tstring& fileName, bool dxf) {
    AcApDocument* document = curDoc();
    if (!document || fileName.empty())
        return false;
    AcDbDatabase* database = document->database();
    const tstring path = hostap::drawingFileName(fileName.c_str());
    NoUndoRecording notUndone(database);
    hostap::sendToApplications(AcRx::kSaveMsg);
    hosted::notifyBeginSave(database, path.c_str());
    database->updateExt(true); // a saved drawing carries its current extents
    const std::vector<OvDbXrefPath> formerPaths = ovdb_rebaseXrefPaths(database, path.c_str());
    Acad::ErrorStatus status =
        dxf ? database->dxfOut(fileName.c_str()) : database->saveAs(fileName.c_str());
    if (status != Acad::eOk) {
        ovdb_restoreXrefPaths(formerPaths);
        complain(_T("Cannot save the drawing as"), fileName);
        return false;
    }
    hostap::setDocumentFile(document, path.c_str());
    hosted::notifySaveComplete(database, path.c_str());
    database->clearModified();
    return true;
}

/* Asks a question on the command line that Yes or No answers, No for Enter; true for Yes. */
bool yesOnCommandLine(const tstring& question) {
    TCHAR answer[32] = {0};
    acedInitGet(0, _T("Yes No"));
    int status = acedGetKword((question + _T(" [Yes/No] <No>: ")).c_str(), answer);
    return status == RTNORM && tstring(answer) == _T("Yes");
}

/* With file dialogs off (FILEDIA 0), OPEN asks on the command line whether the changes of
 * the modified current drawing may be discarded: Yes opens without saving them, No cancels
 * the command. True when the open may go on. */
bool discardOnCommandLine(AcApDocument* document) {
    AcDbDatabase* database = document ? document->database() : nullptr;
    if (!database || database->modificationCount() == 0)
        return true;
    return yesOnCommandLine(_T("Really want to discard all changes to drawing?"));
}

bool fileDialogsOff() {
    resbuf value = {};
    return acedGetVar(_T("FILEDIA"), &value) == RTNORM && value.restype == RTSHORT &&
           value.resval.rint == 0;
}

/* Whether a drawing may be saved to a file: it is no file yet, or the user lets it be
 * replaced: "<name> already exists. Do you want to replace it?" in a message box (Yes, No;
 * No when nobody answers) put to the answerer, with file dialogs off (FILEDIA 0) on the
 * command line, where a script's next line answers it. No says that nothing was saved. */
bool mayReplace(const tstring& fileName) {
    ov::os::FileStatus status;
    if (!ov::os::fileStatus(fileName, &status) || status.folder) // a folder fails the save
        return true;
    const size_t slash = fileName.find_last_of(_T("/\\"));
    const tstring question = fileName.substr(slash == tstring::npos ? 0 : slash + 1) +
                             _T(" already exists.\nDo you want to replace it?");
    const bool replace = fileDialogsOff()
                             ? yesOnCommandLine(question)
                             : MessageBox(nullptr, question.c_str(), kHostCaption,
                                          MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
    if (!replace)
        ovrx_print(
            (_T("\"") + fileName + _T("\" is not replaced: the drawing is not saved.\n")).c_str());
    return replace;
}

/* Whether the current drawing may be saved to a file: not onto the file of a drawing attached
 * in it, directly or through another, which would then attach itself (said, and nothing is
 * saved), as XREF Attach refuses a drawing that refers back to the drawing. */
bool notAttachedHere(const tstring& fileName) {
    AcApDocument* document = curDoc();
    return !document || !ovdb_refusesSaveOnto(document->database(), fileName.c_str());
}

/* Whether the current drawing may be saved to a file: neither a drawing attached in it nor
 * another open document holds the file. */
bool mayWriteTo(const tstring& fileName) {
    return notAttachedHere(fileName) && ownedByNoOther(fileName);
}

/* Saves the current drawing under a name typed at a save's prompt, in the format asked for:
 * the format's extension added to a name without one, and the user asked before a file is
 * replaced (not onto an attached drawing's file nor another open document's). RTNORM, or
 * RTCAN. */
int saveUnder(const tstring& typed, bool dxf) {
    const tstring fileName = savedName(typed, dxf);
    return mayWriteTo(fileName) && mayReplace(fileName) && writeDrawing(fileName, dxf) ? RTNORM
                                                                                       : RTCAN;
}

int openCommand() {
    if (fileDialogsOff() ? !discardOnCommandLine(curDoc()) : !settleChanges(curDoc()))
        return RTCAN;
    tstring fileName;
    if (hosted::askFileName(_T("Enter name of drawing to open: "), fileName) != RTNORM ||
        fileName.empty())
        return RTCAN;
    // A name without an extension that holds no drawing stands for the drawing SAVEAS saved
    // under it (.dwg, else .dxf).
    if (!hosted::hasExtension(fileName) && ovdb_fileKind(fileName.c_str()) == OvDbFileKind::kNone)
        for (bool dxf : {false, true})
            if (ovdb_fileKind(savedName(fileName, dxf).c_str()) != OvDbFileKind::kNone) {
                fileName = savedName(fileName, dxf);
                break;
            }
    return openInPlace(fileName) ? RTNORM : RTCAN;
}

int saveCommand() {
    hosted::noStepOfUndo();
    AcApDocument* document = curDoc();
    if (!document)
        return RTCAN;
    const tstring fileName = savedFile(document);
    if (!fileName.empty()) // in the format the file holds, whatever its name
        return mayWriteTo(fileName) && writeDrawing(fileName, isDxfFile(fileName)) ? RTNORM : RTCAN;
    tstring typed;
    if (hosted::askFileName(_T("Save drawing as: "), typed) != RTNORM || typed.empty())
        return RTCAN;
    return saveUnder(typed, endsWith(typed, _T(".dxf")));
}

int saveAsCommand() {
    hosted::noStepOfUndo();
    TCHAR format[133];
    acedInitGet(0, _T("Dwg DXf"));
    int status = acedGetKword(_T("Enter file format [Dwg/DXf] <Dwg>: "), format);
    if (status != RTNORM && status != RTNONE)
        return RTCAN;
    bool dxf = status == RTNORM && tstring(format) == _T("DXf");
    tstring fileName;
    if (hosted::askFileName(_T("Save drawing as: "), fileName) != RTNORM || fileName.empty())
        return RTCAN;
    return saveUnder(fileName, dxf);
}

/* settleChanges for the current document. */
bool settleCurrent(AcApDocument* document) {
    // The drawing's file by the path it has on this system, as the user knows it; a drawing
    // never saved by its title.
    const tstring saved = savedFile(document);
    const std::string native = saved.empty() ? std::string() : ov::os::nativePath(saved);
    const tstring name = !native.empty()  ? ov::os::fromDisk(native)
                         : !saved.empty() ? saved
                                          : tstring(document->docTitle());
    size_t unanswered = ov::os::unansweredQuestions();
    // A drawing opened again in another document is told apart from the one that owns it.
    const AcApDocument* owner = saved.empty() ? nullptr : ownerOf(saved);
    const tstring readOnly = owner && owner != document ? _T(" (opened again, read-only)") : _T("");
    int answer = MessageBox(nullptr, (_T("Save changes to ") + name + readOnly + _T("?")).c_str(),
                            kHostCaption, MB_YESNOCANCEL | MB_ICONWARNING | MB_DEFBUTTON3);
    if (ov::os::unansweredQuestions() != unanswered) {
        ovrx_print((_T("Nobody answered whether to save the changes to \"") + name +
                    _T("\"; the run stops here and the changes are not saved.\n"))
                       .c_str());
        hosted::clearInput();
        stopRun();
        return false;
    }
    if (answer == IDYES)
        return saveCommand() == RTNORM;
    return answer == IDNO;
}

} // namespace

bool settleChanges(AcApDocument* document) {
    AcDbDatabase* database = document ? document->database() : nullptr;
    if (!database || database->modificationCount() == 0)
        return true;
    // The drawing asked about is current while it is asked about (and saved); then the one
    // current before is again, whatever the answer.
    AcApDocument* before = curDoc();
    if (before != document)
        acDocManager->setCurDocument(document);
    const bool settled = settleCurrent(document);
    if (before && curDoc() != before)
        acDocManager->setCurDocument(before);
    return settled;
}

void addFileCommands() {
    hosted::addHostCommand(_T("OPEN"), openCommand);
    hosted::addHostCommand(_T("SAVE"), saveCommand);
    hosted::addHostCommand(_T("QSAVE"), saveCommand);
    hosted::addHostCommand(_T("SAVEAS"), saveAsCommand);
}

bool openInPlace(const tstring& fileName) {
    AcApDocument* old = curDoc();
    if (AcApDocument* holder = holderOf(fileName, old))
        ovrx_print((_T("\"") + fileName + _T("\" is open already as the drawing ") +
                    holder->docTitle() +
                    _T("; it is opened read-only: it is not saved onto that file.\n"))
                       .c_str());
    std::unique_ptr<AcDbDatabase> database = readDrawing(fileName);
    if (!database)
        return false;
    AcDbDatabase* opened = database.get();
    AcApDocument* document = hostap::openDocument(std::move(database), fileName.c_str());
    hosted::notifyDwgFileOpened(opened, hostap::drawingFileName(fileName.c_str()).c_str());
    // What the editor reactors set up as they heard of the open is no change of the user's.
    hostap::setUpDone(document);
    if (old)
        hostap::closeDocument(old);
    return true;
}

} // namespace ovhost
