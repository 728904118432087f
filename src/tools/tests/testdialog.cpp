/* testdialog.cpp - a common-dialog library for the tests: its alert shows a message box. */
#include "os_msgbox.h"

extern "C" __attribute__((visibility("default"))) int
ov_mfcDlgAlert(const TCHAR* text, const TCHAR* caption, UINT style) {
    return MessageBox(NULL, text, caption, style);
}
