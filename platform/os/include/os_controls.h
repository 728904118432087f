/* os_controls.h - the common controls of dialogs, without a screen: static texts, edit
 * boxes, buttons (push, check, radio, group box), combo and list boxes, the report list,
 * the trackbar and the tab control, made from a dialog template's control lines and
 * answering the Windows messages that set and read their state.
 *
 * A control is a child window (os_window.h) whose procedure keeps its state; the messages
 * and their results have their Windows values. Notifications go to the parent as Windows
 * sends them: WM_COMMAND with BN_CLICKED, EN_CHANGE, CBN_SELCHANGE, LBN_SELCHANGE; WM_HSCROLL
 * from a trackbar; WM_NOTIFY with LVN_ITEMCHANGED, NM_DBLCLK, LVN_COLUMNCLICK, TCN_SELCHANGE.
 * Nothing is drawn: a report list marked owner-drawn (LVS_OWNERDRAWFIXED) keeps its rows as
 * any other; its owner's drawing code has no screen to run on. */
#pragma once

#include "os_export.h"
#include "os_resource.h"
#include "os_window.h"

/* Control styles kept on the window (GWL_STYLE). */
#define WS_GROUP 0x00020000u
#define WS_TABSTOP 0x00010000u

#define WM_NOTIFY 0x004Eu
#define WM_INITDIALOG 0x0110u
#define WM_HSCROLL 0x0114u

#define MAKEWPARAM(low, high) ((WPARAM)(((WORD)(low)) | (((DWORD)(WORD)(high)) << 16)))
#define LOWORD(v) ((WORD)(((DWORD_PTR)(v)) & 0xFFFF))
#define MAKELONG(low, high) ((LONG)(((WORD)(low)) | (((DWORD)(WORD)(high)) << 16)))
#define HIWORD(v) ((WORD)((((DWORD_PTR)(v)) >> 16) & 0xFFFF))

/* Buttons. */
#define BN_CLICKED 0
#define BM_GETCHECK 0x00F0u
#define BM_SETCHECK 0x00F1u
#define BM_SETSTYLE 0x00F4u /* wParam: BS_DEFPUSHBUTTON marks the default button, else not */
#define BM_CLICK 0x00F5u
#define BS_PUSHBUTTON 0x0000
#define BS_DEFPUSHBUTTON 0x0001
#define BST_UNCHECKED 0
#define BST_CHECKED 1
#define BST_INDETERMINATE 2

/* Edit boxes. The limit is what a user may type (30000 at first); text set by the program
 * is not cut, as on Windows. An edit box with the style word ES_UPPERCASE upper-cases what a
 * user types. An edit box tells its parent when it gets and loses the focus. */
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EM_LIMITTEXT 0x00C5u
#define EM_GETLIMITTEXT 0x00D5u
#define OV_EDIT_DEFAULT_LIMIT 30000

/* Combo boxes. */
#define CBN_SELCHANGE 1
#define CB_LIMITTEXT 0x0141u
#define CB_ADDSTRING 0x0143u
#define CB_DELETESTRING 0x0144u
#define CB_GETCOUNT 0x0146u
#define CB_GETCURSEL 0x0147u
#define CB_GETLBTEXT 0x0148u
#define CB_GETLBTEXTLEN 0x0149u
#define CB_INSERTSTRING 0x014Au
#define CB_RESETCONTENT 0x014Bu
#define CB_FINDSTRINGEXACT 0x0158u
#define CB_SETCURSEL 0x014Eu
#define CB_ERR (-1)

/* List boxes. */
#define LBN_SELCHANGE 1
#define LB_ADDSTRING 0x0180u
#define LB_INSERTSTRING 0x0181u
#define LB_DELETESTRING 0x0182u
#define LB_RESETCONTENT 0x0184u
#define LB_SETCURSEL 0x0186u
#define LB_GETCURSEL 0x0188u
#define LB_GETTEXT 0x0189u
#define LB_GETTEXTLEN 0x018Au
#define LB_GETCOUNT 0x018Bu
#define LB_FINDSTRINGEXACT 0x01A2u
#define LB_ERR (-1)

/* Trackbars (range 0..100 at first). */
#define TBM_GETPOS 0x0400u
#define TBM_GETRANGEMIN 0x0401u
#define TBM_GETRANGEMAX 0x0402u
#define TBM_SETPOS 0x0405u
#define TBM_SETRANGE 0x0406u
#define TB_THUMBPOSITION 4
#define TB_ENDTRACK 8

/* The header of every WM_NOTIFY. */
typedef struct tagNMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
} NMHDR;

#define NM_DBLCLK (0u - 3u)
/* Custom drawing of a control asks its parent; CDRF_DODEFAULT lets the control draw itself. */
#define NM_CUSTOMDRAW (0u - 12u)
#define CDRF_DODEFAULT 0x0000

/* The default button of a dialog or property sheet: DM_GETDEFID answers
 * MAKELONG(id, DC_HASDEFID) (IDOK until DM_SETDEFID names another id). */
#define DM_GETDEFID 0x0400u
#define DM_SETDEFID 0x0401u
#define DC_HASDEFID 0x534B

/* Tab controls. */
#define TCN_SELCHANGE (0u - 551u)
#define TCM_GETITEMCOUNT 0x1304u
#define TCM_INSERTITEM 0x133Eu /* lParam: the tab's text */
#define TCM_DELETEALLITEMS 0x1309u
#define TCM_GETCURSEL 0x130Bu
#define TCM_SETCURSEL 0x130Cu

/* Report lists. Items and columns are described by the records below; only the fields
 * named in mask are used. */
#define LVM_GETITEMCOUNT 0x1004u
#define LVM_DELETEALLITEMS 0x1009u
#define LVM_GETNEXTITEM 0x100Cu
#define LVM_GETCOLUMNWIDTH 0x101Du
#define LVM_SETITEMSTATE 0x102Bu
#define LVM_GETITEMSTATE 0x102Cu
#define LVM_GETITEM 0x104Bu
#define LVM_SETITEM 0x104Cu
#define LVM_INSERTITEM 0x104Du
#define LVM_SETITEMTEXT 0x1074u
#define LVM_GETITEMTEXT 0x1073u
#define LVM_INSERTCOLUMN 0x1061u
#define LVN_ITEMCHANGED (0u - 101u)
#define LVN_COLUMNCLICK (0u - 108u)
#define LVNI_SELECTED 0x0002
#define LVIS_SELECTED 0x0002u
#define LVIF_TEXT 0x0001u
#define LVIF_STATE 0x0008u
#define LVIF_PARAM 0x0004u
#define LVCF_FMT 0x0001u
#define LVCF_WIDTH 0x0002u
#define LVCF_TEXT 0x0004u
#define LVCFMT_LEFT 0
#define LVCFMT_RIGHT 1
#define LVCFMT_CENTER 2

typedef struct tagLVITEM {
    UINT mask;
    int iItem;
    int iSubItem;
    UINT state;
    UINT stateMask;
    LPTSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
} LVITEM;

typedef struct tagLVCOLUMN {
    UINT mask;
    int fmt;
    int cx;
    LPTSTR pszText;
    int cchTextMax;
    int iSubItem;
} LVCOLUMN;

/* What a report list tells its parent of a row or column (LVN_ITEMCHANGED, NM_DBLCLK,
 * LVN_COLUMNCLICK). */
typedef struct tagNMLISTVIEW {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
} NMLISTVIEW;

namespace ov::os {

/* The kinds of control the kit makes. */
enum class ControlKind {
    text,        /* "Static" */
    edit,        /* "Edit" */
    pushButton,  /* "Button" with BS_PUSHBUTTON, BS_DEFPUSHBUTTON or no kind word */
    checkBox,    /* "Button" with BS_CHECKBOX, BS_AUTOCHECKBOX, BS_3STATE, BS_AUTO3STATE */
    radioButton, /* "Button" with BS_RADIOBUTTON, BS_AUTORADIOBUTTON */
    groupBox,    /* "Button" with BS_GROUPBOX */
    comboBox,    /* "ComboBox" */
    listBox,     /* "ListBox" */
    reportList,  /* "SysListView32" */
    trackbar,    /* "msctls_trackbar32" */
    tabs         /* "SysTabControl32" */
};

/* Makes the child window of parent for one template control line, at its template place
 * (dialog units taken as pixels), with its text, id and state; WS_VISIBLE and WS_DISABLED
 * among its style words make it visible and disabled. NULL, with *error naming the control
 * and its class, for a class the kit does not know (class names compare without regard to
 * case) or a dead parent. */
OV_OS_API HWND createControl(HWND parent, const DialogControl& control, tstring* error);
/* The kind of a control the kit made; false for another window. */
OV_OS_API bool controlKind(HWND control, ControlKind* kind);
/* True for an automatic check box or radio button (BS_AUTO...), which a click ticks. */
OV_OS_API bool isAutomaticButton(HWND control);
/* True for a push button marked the default one (BS_DEFPUSHBUTTON, or BM_SETSTYLE). */
OV_OS_API bool isDefaultButton(HWND control);
/* What a user typing text into the control leaves in it: upper-cased for an edit box with
 * ES_UPPERCASE, else the text as typed. */
OV_OS_API tstring typedText(HWND control, const tstring& text);
/* The radio buttons of the group that starts at first: first and the radio buttons that
 * follow it up to the next control with WS_GROUP or of another kind. Empty when first is
 * not a radio button. */
OV_OS_API std::vector<HWND> radioGroupFrom(HWND first);
/* The whole text of a window (empty for a dead one). */
OV_OS_API tstring windowText(HWND window);
/* The item texts of a combo box, list box or tab control, or the first-column texts of a
 * report list's rows; empty for another window. */
OV_OS_API std::vector<tstring> controlItems(HWND control);
/* A one-line description of a control's state as a user sees it, without its id:
 *   push button "OK" | [x] Enabled | ( ) Mesh | -- Options -- | "label" |
 *   edit "text" | combo "b" of {a|b} | list "b" of {a|b} | trackbar 50 of 0..100 |
 *   tabs "Two" of {One|Two} | report [Name|Size] rows {a, 1|b, 2} selected 1 */
OV_OS_API tstring describeControl(HWND control);

} // namespace ov::os
