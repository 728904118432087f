/* ed_editor.h - the editor and its reactors: told when commands start and end, when system
 * variables change, when drawings are opened, saved, inserted and closed, and when objects
 * are deep-cloned. */
#pragma once

#include "ed_export.h"
#include "db_idmapping.h"

class AcDbDatabase;

/* Every notification does nothing by default; a reactor overrides those it wants. */
class HOST_ED_API AcEditorReactor : public AcRxObject {
public:
    OV_RX_DECLARE_MEMBERS(AcEditorReactor);
    /* Commands, with their global names (upper case). */
    virtual void commandWillStart(const TCHAR* command);
    virtual void commandEnded(const TCHAR* command);
    virtual void commandCancelled(const TCHAR* command);
    virtual void commandFailed(const TCHAR* command);
    virtual void unknownCommand(const TCHAR* command, AcDbVoidPtrArray* unused);
    /* A Lisp expression typed or run at the command prompt. */
    virtual void lispWillStart(const TCHAR* expression);
    virtual void lispEnded();
    virtual void lispCancelled();
    /* System variables set by acedSetVar (upper-case names); success tells whether the value
     * was taken. */
    virtual void sysVarWillChange(const TCHAR* name);
    virtual void sysVarChanged(const TCHAR* name, Adesk::Boolean success);
    /* Drawings read from a file (database null when reading failed). */
    virtual void beginDwgOpen(const TCHAR* fileName);
    virtual void endDwgOpen(const TCHAR* fileName, AcDbDatabase* database);
    /* A drawing was read from a file and is about to be worked on. */
    virtual void dwgFileOpened(AcDbDatabase* database, const TCHAR* fileName);
    /* Saves: the name intended, then the name written (not called when saving failed). */
    virtual void beginSave(AcDbDatabase* database, const TCHAR* intendedName);
    virtual void saveComplete(AcDbDatabase* database, const TCHAR* actualName);
    /* One drawing inserted into another as a block. */
    virtual void beginInsert(AcDbDatabase* to, const TCHAR* blockName, AcDbDatabase* from);
    virtual void endInsert(AcDbDatabase* to);
    /* A drawing is unloaded (its document closes). */
    virtual void beginClose(AcDbDatabase* database);
    /* Objects are deep-cloned from one database into another (the mapping's context tells
     * why): before the clone, and after it with every source object mapped to its clone. */
    virtual void beginDeepClone(AcDbDatabase* to, AcDbIdMapping& mapping);
    virtual void endDeepClone(AcDbIdMapping& mapping);
};

class HOST_ED_API AcEditor : public AcRxObject {
public:
    OV_RX_DECLARE_MEMBERS(AcEditor);
    /* Adds a reactor (not owned; once only) or removes it. */
    void addReactor(AcEditorReactor* reactor);
    void removeReactor(AcEditorReactor* reactor);
};

/* The editor; never null. */
HOST_ED_API AcEditor* acedEditor();

namespace hosted {

/* What the host's drawing layer tells the editor reactors (ovhost, the document manager). */
HOST_ED_API void notifyBeginDwgOpen(const TCHAR* fileName);
HOST_ED_API void notifyEndDwgOpen(const TCHAR* fileName, AcDbDatabase* database);
HOST_ED_API void notifyDwgFileOpened(AcDbDatabase* database, const TCHAR* fileName);
HOST_ED_API void notifyBeginSave(AcDbDatabase* database, const TCHAR* intendedName);
HOST_ED_API void notifySaveComplete(AcDbDatabase* database, const TCHAR* actualName);
HOST_ED_API void notifyBeginInsert(AcDbDatabase* to, const TCHAR* blockName, AcDbDatabase* from);
HOST_ED_API void notifyEndInsert(AcDbDatabase* to);
HOST_ED_API void notifyBeginClose(AcDbDatabase* database);
HOST_ED_API void notifyBeginDeepClone(AcDbDatabase* to, AcDbIdMapping& mapping);
HOST_ED_API void notifyEndDeepClone(AcDbIdMapping& mapping);

} // namespace hosted
