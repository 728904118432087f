"""Writes the help-topic tables of the start-up application and the help pages they point to.

  make_help.py [FOLDER]     (default: the folder of this file)

Three RCDATA tables, attached to ov_start.arx by the build:
  bscript_keywords.bin      BSCRIPT_KEYWORDS: a 16-bit default context id, then per keyword
                            its 8-bit text, a NUL and its 16-bit context id; a zero byte ends
                            the records (then 0xFFFF)
  debugger_topics.bin       DEBUGGER_HELPTOPICS: 57 16-bit ids, entry n - 1 for request n
  dialogeditor_topics.bin   DIALOGEDITOR_HELPTOPICS: 146 16-bit ids, entry n - 1 for value n
Numbers are little-endian. An id of 0 means the request has no page of its own.

The pages: one per context id, <help file>/<id>.htm beside the help file they belong to
(bscript for the language help, ebs_edit for the editor and debugger, dlg_edit for the
dialog editor). The keywords are the script language's words and the routines, types and
constants of the Core module, read from the module's declarations (core.cpp)."""
import html
import os
import re
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CORE = os.path.join(HERE, "..", "..", "script_bridge", "core.cpp")

DEFAULT_CONTEXT = 2
LANGUAGE_FIRST = 8501
ROUTINE_FIRST = 20001
CONSTANT_FIRST = 30001
DEBUGGER_REQUESTS = 57
DIALOG_EDITOR_VALUES = 146
DEBUGGER_FIRST = 1001
DIALOG_EDITOR_FIRST = 3001

# The script language: word, what it is.
LANGUAGE = [
    ("Abs", "Function: the absolute value of a number."),
    ("And", "Operator: true when both operands are true; bitwise and of integers."),
    ("As", "Names the type in Dim, ReDim, Const and parameter lists."),
    ("Asc", "Function: the character code of the first character of a string."),
    ("Begin Dialog", "Statement: starts the template of a dialog, ended by End Dialog."),
    ("ByRef", "Parameter passed by reference: the routine changes the caller's variable."),
    ("ByVal", "Parameter passed by value: the routine works on a copy."),
    ("Call", "Statement: calls a Sub or a Function and drops its result."),
    ("CancelButton", "Dialog control: the button that leaves the dialog with 0."),
    ("Case", "Part of Select Case: the values a branch is taken for."),
    ("CDbl", "Function: the value as a Double."),
    ("CheckBox", "Dialog control: a box the user ticks; its value is 0 or 1."),
    ("Chr$", "Function: the character of a character code."),
    ("CInt", "Function: the value rounded to an Integer."),
    ("CLng", "Function: the value rounded to a Long."),
    ("ComboBox", "Dialog control: an edit box with a list of choices."),
    ("Const", "Statement: declares a named constant."),
    ("CStr", "Function: the value as a String."),
    ("Dialog", "Function: shows a dialog record and answers the button that closed it."),
    ("Dim", "Statement: declares variables and arrays."),
    ("Do", "Statement: a loop ended by Loop, with While or Until at either end."),
    ("Double", "Type: a 64-bit real number."),
    ("DropListBox", "Dialog control: a drop-down list the user chooses from."),
    ("Else", "Part of If: the branch taken when no condition held."),
    ("ElseIf", "Part of If: a further condition and its branch."),
    ("End", "Ends a block (End If, End Sub, End Function, End Select, End Type) or the script."),
    ("Exit", "Statement: leaves a Do or For loop, a Sub or a Function at once."),
    ("Fix", "Function: the integer part of a number."),
    ("For", "Statement: a counted loop from a start to an end value, ended by Next."),
    ("Function", "Declares a routine that answers a value."),
    ("Global", "Declares variables seen by every routine of the script."),
    ("GroupBox", "Dialog control: a frame with a caption around other controls."),
    ("HelpButton", "Dialog control: the button that opens the dialog's help topic."),
    ("If", "Statement: runs a branch when its condition holds."),
    ("InStr", "Function: the position of one string in another, 0 when absent."),
    ("Int", "Function: the largest integer not above a number."),
    ("Integer", "Type: a 16-bit whole number."),
    ("Is", "Part of Case: compares the tested value."),
    ("LBound", "Function: the lowest index of an array."),
    ("LCase$", "Function: the string in lower case."),
    ("Left$", "Function: the first characters of a string."),
    ("Len", "Function: the number of characters of a string."),
    ("Let", "Statement: assigns a value (the word may be left out)."),
    ("ListBox", "Dialog control: a list the user selects an entry of."),
    ("Long", "Type: a 32-bit whole number."),
    ("Loop", "Ends a Do loop, with While or Until."),
    ("LTrim$", "Function: the string without leading blanks."),
    ("Mid$", "Function: a part of a string."),
    ("Mod", "Operator: the remainder of a whole-number division."),
    ("MsgBox", "Statement and function: shows a message and answers the button pressed."),
    ("New", "Makes a new object."),
    ("Next", "Ends a For loop."),
    ("Not", "Operator: the negation of a truth value; bitwise not of integers."),
    ("OKButton", "Dialog control: the button that leaves the dialog with -1."),
    ("Optional", "Parameter the caller may leave out."),
    ("OptionButton", "Dialog control: one choice of an option group."),
    ("OptionGroup", "Dialog control: a group of option buttons; its value is the chosen one."),
    ("Or", "Operator: true when either operand is true; bitwise or of integers."),
    ("Picture", "Dialog control: shows an image."),
    ("Preserve", "Part of ReDim: keeps the array's values."),
    ("Private", "Declares a routine or variable seen only in its module."),
    ("Public", "Declares a routine or variable seen by every module."),
    ("PushButton", "Dialog control: a button that leaves the dialog with its number."),
    ("ReDim", "Statement: gives an array new bounds."),
    ("Rem", "A remark: the rest of the line is not run."),
    ("Right$", "Function: the last characters of a string."),
    ("RTrim$", "Function: the string without trailing blanks."),
    ("Select Case", "Statement: runs the branch whose Case matches a value."),
    ("Sgn", "Function: -1, 0 or 1 by the sign of a number."),
    ("Space$", "Function: a string of blanks."),
    ("Sqr", "Function: the square root of a number."),
    ("Static", "Declares variables that keep their values between calls."),
    ("Step", "Part of For: the amount the counter changes by."),
    ("Str$", "Function: a number as a string."),
    ("String", "Type: a text."),
    ("Sub", "Declares a routine that answers no value."),
    ("Text", "Dialog control: a caption the user cannot change."),
    ("TextBox", "Dialog control: an edit box; its value is the text typed."),
    ("Then", "Part of If: the branch taken when the condition holds."),
    ("To", "Part of For and Dim: the end value or the upper bound."),
    ("Trim$", "Function: the string without leading and trailing blanks."),
    ("Type", "Statement: declares a record type, ended by End Type."),
    ("UBound", "Function: the highest index of an array."),
    ("UCase$", "Function: the string in upper case."),
    ("Until", "Part of Do and Loop: the loop ends once the condition holds."),
    ("Val", "Function: the number a string begins with."),
    ("Wend", "Ends a While loop."),
    ("While", "Statement: a loop that runs while its condition holds, ended by Wend."),
    ("Xor", "Operator: true when exactly one operand is true; bitwise exclusive or."),
]

# Editor and debugger requests 1 to 57; None where the request has no page of its own
# (49, 50 and 55 show the help file's contents).
DEBUGGER = [
    "New", "Open", "Save", "Save As", "Print", "Print Setup", "Exit", "Undo", "Cut", "Copy",
    "Paste", "Delete", "Select All", "Find", "Find Next", "Replace", "Go To Line",
    "Start", "Break", "End", "Step Into", "Step Over", "Step Out", "Run To Cursor",
    "Toggle Breakpoint", "Clear All Breakpoints", "Set Next Statement", "Show Next Statement",
    "Add Watch", "Delete Watch", "Modify Watch", "Quick Watch", "Calls", "Watch Window",
    "Immediate Window", "Syntax Check", "References", "Options", "Editor Font",
    "Tab Width", "Toolbar", "Status Bar", "Variables", "Output Window", "Script Window",
    "Line Numbers", "Bookmarks", "Next Bookmark", None, None, "Previous Bookmark",
    "Clear Bookmarks", "Indent", "Outdent", None, "Comment Block", "Uncomment Block",
]

# Dialog-editor information values 3 to 48 (1 and 2 show the contents); the rest have no page.
DIALOG_EDITOR = [
    "Dialog Properties", "Dialog Function", "Title", "Position", "Size", "Grid",
    "OKButton", "CancelButton", "PushButton", "HelpButton", "OptionGroup", "OptionButton",
    "CheckBox", "GroupBox", "Text", "TextBox", "ListBox", "ComboBox", "DropListBox",
    "Picture", "Control Properties", "Field Name", "Caption", "Identifier", "Picture File",
    "Help Context", "Align Left", "Align Right", "Align Top", "Align Bottom",
    "Same Width", "Same Height", "Same Size", "Center In Dialog", "Tab Order", "Test Dialog",
    "Capture Dialog", "Paste Template", "Copy Template", "Select Control", "Delete Control",
    "Duplicate Control", "Undo", "Redo", "Info", "Exit Dialog Editor",
]


def core_declarations():
    """(name, kind, signature) of the Core module's types, constants and routines."""
    with open(CORE, encoding="utf-8") as stream:
        text = stream.read()
    names = {"I": "Integer", "D": "Double", "S": "String", "SA": "String()",
             "P": "Ov_Point", "PR": "ByRef Ov_Point", "V": "Ov_Vector", "VR": "ByRef Ov_Vector",
             "CP": "Ov_Point", "CPR": "ByRef Ov_Point", "CV": "Ov_Vector", "CVR": "ByRef Ov_Vector"}
    constants = re.findall(r'npb_protoConstant\(b, "(\w+)", (\w+)', text)
    routines = []
    for kind, name, rest in re.findall(r'^\s+(SUB|FUNC)\("(\w+)", \d+, ([^)]*)\);', text, re.M):
        parts = [p.strip() for p in rest.split(",")]
        if kind == "FUNC":
            result, args = parts[0], parts[3:]
            signature = "Function %s(%s) As %s" % (
                name, ", ".join(names[a] for a in args), names[result])
        else:
            signature = "Sub %s(%s)" % (name, ", ".join(names[a] for a in parts[2:]))
        routines.append((name, signature))
    return constants, names, routines


def page(folder, context, title, text):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "%d.htm" % context), "w", encoding="utf-8") as stream:
        stream.write("<html><head><title>%s</title></head>\n<body><h1>%s</h1>\n<p>%s</p>"
                     "</body></html>\n" % (html.escape(title), html.escape(title),
                                           html.escape(text)))


def topics_table(path, count, first, names, folder, what):
    """A table of count ids, one page per named entry (None: no page, id 0)."""
    ids = []
    context = first
    for name in names + [None] * (count - len(names)):
        if name is None:
            ids.append(0)
            continue
        ids.append(context)
        page(folder, context, name, "%s: %s." % (what, name))
        context += 1
    with open(path, "wb") as stream:
        stream.write(struct.pack("<%dH" % count, *ids))


def main(out):
    help_folder = os.path.join(out, "help")
    keywords = []
    for i, (word, text) in enumerate(LANGUAGE):
        keywords.append((word, LANGUAGE_FIRST + i, text))
    constants, types, routines = core_declarations()
    for i, (name, signature) in enumerate(routines):
        keywords.append((name, ROUTINE_FIRST + i, signature + ": a routine of the Core module."))
    for i, (name, code) in enumerate(constants):
        keywords.append((name, CONSTANT_FIRST + i,
                         "A constant of the Core module, of type %s." % types[code]))
    for i, name in enumerate(("Ov_Point", "Ov_Vector")):
        keywords.append((name, CONSTANT_FIRST + len(constants) + i,
                         "A record type of the Core module: the Double members x, y and z."))
    page(os.path.join(help_folder, "bscript"), DEFAULT_CONTEXT, "Script language",
         "The words of the script language and the routines, types and constants of the Core "
         "module, each on a page of its own.")
    table = struct.pack("<H", DEFAULT_CONTEXT)
    for word, context, text in keywords:
        table += word.encode("cp1252") + b"\0" + struct.pack("<H", context)
        page(os.path.join(help_folder, "bscript"), context, word, text)
    table += b"\0" + struct.pack("<H", 0xFFFF)
    with open(os.path.join(out, "bscript_keywords.bin"), "wb") as stream:
        stream.write(table)
    topics_table(os.path.join(out, "debugger_topics.bin"), DEBUGGER_REQUESTS, DEBUGGER_FIRST,
                 DEBUGGER, os.path.join(help_folder, "ebs_edit"), "Script editor and debugger")
    topics_table(os.path.join(out, "dialogeditor_topics.bin"), DIALOG_EDITOR_VALUES,
                 DIALOG_EDITOR_FIRST, [None, None] + DIALOG_EDITOR,
                 os.path.join(help_folder, "dlg_edit"), "Dialog editor")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else HERE)
