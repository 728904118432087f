/* dialog_box.h - the user's side of a script: message boxes and user dialogs, put as
 * questions to the answerer of the platform (os_answer.h), which records them.
 *
 * A dialog is asked as a question of kind "dialog" whose text lists the controls one a
 * line: the control type, ".field" when it has one, the caption in double quotes, "= value"
 * for controls that hold a value, and "{entry|entry}" for the entries of a list. The
 * answer names the button that closes the dialog, optionally followed by values set by
 * the user, separated by ";":
 *     OK                         (-1)
 *     Cancel                     (0)
 *     Apply                      (a push button, by field name, caption or number from 1)
 *     OK; .Name=Smith; .Check=1  (values: text for text and combo boxes, a number for
 *                                 check boxes and option groups, a number or an entry's
 *                                 text for list boxes)
 * A button the dialog does not have gives the default answer: OK when the dialog has an
 * OK button, else Cancel. "Help", in a dialog with a help button, shows that button's
 * help (the help callback) and asks again. */
#pragma once

#include <functional>
#include <string>

#include "ast.h"

namespace ov::basic {

/* Shows a dialog record: answers -1 OK, 0 Cancel or n for the n-th push button, and
 * stores the values answered into the record. lookup gives the value of a variable named
 * by the template (captions, list arrays); help shows a help file's context. */
int showDialogBox(Record& record, const DialogLayout& layout,
                  const std::function<Value(const std::wstring&)>& lookup,
                  const std::function<void(const std::wstring& file, long context)>& help);

/* A message box with a Windows style word; answers the ID of the button (IDOK ...). */
int messageBox(void* owner, const std::wstring& text, const std::wstring& title, unsigned style);

} // namespace ov::basic
