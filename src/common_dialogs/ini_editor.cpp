/* ini_editor.cpp - the ini-file editor: a property sheet with one page per file; after OK
 * and the user's confirmation each changed file is rewritten. */
#include <memory>

#include "dlg_lists.h"
#include "ini_page.h"
#include "mfc_module.h"
#include "os_files.h"
#include "os_msgbox.h"
#include "ov_mfc.h"
#include "ov_msg.h"

using ovmfc::CMIniPage;
using ovmfc::tstring;

namespace {

/* A file's name without folder and extension, the title of its page. */
tstring pageTitle(const tstring& file) {
    size_t slash = file.find_last_of(_T("\\/"));
    tstring name = slash == tstring::npos ? file : file.substr(slash + 1);
    size_t dot = name.rfind(_T('.'));
    return dot == tstring::npos ? name : name.substr(0, dot);
}

struct PageFile {
    tstring title;
    tstring file;
};

/* Runs the sheet over the files; see ov_mfcIniEdit. */
int editFiles(const TCHAR* caption, const std::vector<PageFile>& files) {
    MfcModuleState state;
    std::vector<std::unique_ptr<CMIniPage>> pages;
    CPropertySheet sheet(caption ? caption : _T(""));
    for (const PageFile& entry : files) {
        auto page = std::make_unique<CMIniPage>(entry.title.c_str());
        if (!page->load(entry.file)) {
            ov_mfc_box(ov::os::tstring(_T("Unable to locate the following file :")) + entry.file,
                       MB_OK | MB_ICONSTOP);
            return 0;
        }
        sheet.AddPage(page.get());
        pages.push_back(std::move(page));
    }
    INT_PTR result = sheet.DoModal();
    if (result < 0)
        return 0;
    if (result == IDOK &&
        ov_mfc_box(ov_mfc_string(ovmfc::kAskUpdate), MB_YESNO | MB_ICONQUESTION) == IDYES)
        for (auto& page : pages)
            if (page->modified())
                page->save();
    return static_cast<int>(result);
}

} // namespace

int ov_mfcIniEdit(const TCHAR* caption, const TCHAR* title, const TCHAR* iniFile) {
    if (!iniFile)
        return 0;
    return editFiles(caption, {{title ? title : _T(""), iniFile}});
}

int ov_mfcMultiIniEdit(const TCHAR* caption, ov_StrList* iniFiles) {
    std::vector<PageFile> files;
    for (const tstring& file : ovmfc::stringsOf(iniFiles))
        files.push_back({pageTitle(file), file});
    if (files.empty())
        return 0;
    return editFiles(caption, files);
}
