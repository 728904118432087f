/* lispfunctions.cpp - the application's Lisp functions: the records, the list of one drawing
 * load, defining them in the current drawing and listing them. */
#include "ed_api.h"
#include "lisp_app.h"
#include "ov_app.h"

COv_LispFunction::COv_LispFunction(const TCHAR* name, OvLispHandler handler)
    : m_name(nullptr), m_handler(handler) {
    acutNewString(name, m_name);
}

COv_LispFunction::~COv_LispFunction() {
    acutDelBuffer(m_name);
    m_handler = nullptr;
}

COv_LispFunctionList::COv_LispFunctionList() : m_dictionary(nullptr) {
    /* Room for 25, owning its records, sorted, names compared with case. */
    AcRxKernel* kernel = AcRxKernel::cast(acrxServiceDictionary()->at(_T("KernelServices")));
    if (kernel != nullptr)
        m_dictionary = kernel->newAcRxDictionary(25, true, true, false);
}

COv_LispFunctionList::~COv_LispFunctionList() {
    clear();
}

void COv_LispFunctionList::add(const TCHAR* name, OvLispHandler handler) {
    if (m_dictionary == nullptr || name == nullptr || name[0] == 0)
        return;
    delete m_dictionary->atPut(name, new COv_LispFunction(name, handler));
}

void COv_LispFunctionList::clear() {
    /* The dictionary owns the records still in it and releases them with itself. */
    delete m_dictionary;
    m_dictionary = nullptr;
}

void COv_App::addLispFunction(const TCHAR* name, OvLispHandler handler) {
    if (m_lispFunctions != nullptr)
        m_lispFunctions->add(name, handler);
}

#ifdef OV_APP_WITHOUT_LISP

/* Modules that run under the database interface alone have no Lisp interpreter to define
 * functions in. */
int COv_App::defineLispFunctions() {
    return RTNORM;
}

#else

int COv_App::defineLispFunctions() {
    int status = RTNORM;
    AcRxDictionary* dictionary =
        m_lispFunctions != nullptr ? m_lispFunctions->dictionary() : nullptr;
    if (dictionary == nullptr)
        return status;
    /* Numbers follow the sorted names from 1; a refused name does not use one up. */
    short number = 1;
    AcRxDictionaryIterator* it = dictionary->newIterator(AcRx::kDictSorted);
    for (; !it->done(); it->next()) {
        auto* function = static_cast<COv_LispFunction*>(it->object());
        status = acedDefun(function->name(), number);
        if (status == RTNORM) {
            acedRegFunc(function->handler(), number);
            ++number;
        }
    }
    delete it;
    return status;
}

#endif

void COv_App::printLispFunctions() const {
    AcRxDictionary* dictionary =
        m_lispFunctions != nullptr ? m_lispFunctions->dictionary() : nullptr;
    if (dictionary == nullptr)
        return;
    AcRxDictionaryIterator* it = dictionary->newIterator(AcRx::kDictSorted);
    for (; !it->done(); it->next())
        acutPrintf(_T("%s\n"), static_cast<COv_LispFunction*>(it->object())->name());
    delete it;
}
