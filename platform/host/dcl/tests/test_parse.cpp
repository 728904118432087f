/* Tests of reading dialog files: every construct, the generator's layout, the predefined
 * tiles, and malformed files named by their line. */
#include "dcl_test.h"

namespace {

bool contains(const tstring& text, const tstring& part) {
    return text.find(part) != tstring::npos;
}

/* The pattern and the file a files dialog held when it was accepted. */
tstring acceptedPattern, acceptedFile;

// Runs as the accept button's action while the dialog is still open. It reads both edit boxes into
// 64-character buffers before ending the dialog with DLGOK, so the test sees what the user typed.
void acceptFiles(ads_callback_packet* packet) {
    TCHAR value[64];
    ads_get_tile(packet->dialog, _T("pedit"), value, 64);
    acceptedPattern = value;
    ads_get_tile(packet->dialog, _T("fedit"), value, 64);
    acceptedFile = value;
    ads_done_dialog(packet->dialog, DLGOK);
}

} // namespace

// Loads a data file using every construct and checks each tile's starting value by key. A key that
// is absent reads as "<error>".
TEST_F(DclTest, EveryConstructBuildsWithItsStartingValues) {
    int id = load(dataFile("every_construct.dcl"));
    ads_hdlg d = open(id, _T("every"));
    ASSERT_NE(d, nullptr);
    struct {
        const TCHAR* key;
        const TCHAR* value;
    } const cases[] = {
        {_T("name"), _T("C:\\plant")}, /* cut to edit_limit 8 */
        {_T("note"), _T("tab\there\nnext line")},
        {_T("show"), _T("1")},
        {_T("hide"), _T("0")},
        {_T("size"), _T("m")},    /* a cluster's value chooses its button */
        {_T("side"), _T("left")}, /* a button's value chooses it */
        {_T("m"), _T("1")},
        {_T("items"), _T("0 2")},
        {_T("kind"), _T("1")},
        {_T("level"), _T("2")},
        {_T("tp"), _T("joined")},
        {_T("go"), _T("")},
        {_T("accept"), _T("")}, /* the predefined ok_cancel_help_errtile */
        {_T("cancel"), _T("")},
        {_T("help"), _T("")},
        {_T("error"), _T("")},
        {_T("nokey"), _T("<error>")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tile(d, c.key), c.value) << ov::os::toDisk(c.key);

    // The image's size comes from its own width and height attributes. The button's width is
    // inherited from its prototype, not set on the tile.
    short cx = 0, cy = 0;
    EXPECT_EQ(ads_dimensions_tile(d, _T("pic"), &cx, &cy), RTNORM);
    EXPECT_EQ(cx, 60);
    EXPECT_EQ(cy, 30);
    EXPECT_EQ(ads_dimensions_tile(d, _T("go"), &cx, &cy), RTNORM); /* width of the prototype */
    EXPECT_EQ(cx, 72);

    // The rendered text is checked for marks such as focus, disabled and multiple, for selected
    // list items, and for the predefined buttons.
    tstring shown = ov::dcl::renderDialog(d);
    EXPECT_TRUE(contains(shown, _T("== Every \"construct\" ==\n")));
    EXPECT_TRUE(contains(shown, _T("<name> edit_box \"&Name:\" = \"C:\\plant\" (focus)")));
    EXPECT_TRUE(contains(shown, _T("<hide> toggle \"Hide\" = \"0\" (disabled)")));
    EXPECT_TRUE(contains(shown, _T("<items> list_box \"Items\" = \"0 2\" (multiple)")));
    EXPECT_TRUE(contains(shown, _T("0* one\n")));
    EXPECT_TRUE(contains(shown, _T("1  two\n")));
    EXPECT_TRUE(contains(shown, _T("\"part two\"")));
    EXPECT_TRUE(contains(shown, _T("[Box]\n")));
    EXPECT_TRUE(contains(shown, _T("<accept> button \"OK\" (default)")));
    EXPECT_TRUE(contains(shown, _T("<cancel> button \"Cancel\" (cancel)")));
    EXPECT_TRUE(contains(shown, _T("<help> button \"Help...\"")));
}

// Every key of the predefined buttons and the error tile must exist, each with an empty value.
TEST_F(DclTest, PredefinedTilesCarryTheirKeys) {
    int id = load(dataFile("every_construct.dcl"));
    ads_hdlg d = open(id, _T("boxes"));
    for (const TCHAR* key : {_T("accept"), _T("cancel"), _T("help"), _T("info"), _T("error")})
        EXPECT_EQ(tile(d, key), _T("")) << ov::os::toDisk(key);
    /* The button of ok_only is both the default and the cancel tile. */
    EXPECT_TRUE(contains(ov::dcl::renderDialog(d), _T("<accept> button \"OK\" (default, cancel)")));
}

// Builds on the base prototypes. The first line redefines dcl_settings; then an edit box limited
// to 12 characters and an image block are built.
TEST_F(DclTest, TheBasePrototypesCanBeBuiltOn) {
    tstring path = writeDcl("base.dcl", "dcl_settings : default_dcl_settings { audit_level = 3; }\n"
                                        "d : dialog { : edit12_box { key = \"e\"; }\n"
                                        " : image_block { key = \"i\"; } ok_cancel; }\n");
    ads_hdlg d = open(load(path), _T("d"));
    ASSERT_NE(d, nullptr);
    // Sixteen characters are set and the first 12 are kept. edit_limit reads back as "12", while
    // an unknown attribute gives RTERROR.
    EXPECT_EQ(ads_set_tile(d, _T("e"), _T("0123456789abcdef")), RTNORM);
    EXPECT_EQ(tile(d, _T("e")), _T("0123456789ab")); /* the prototype's edit_limit */
    TCHAR limit[8];
    EXPECT_EQ(ads_get_attr(d, _T("e"), _T("edit_limit"), limit, 8), RTNORM);
    EXPECT_EQ(tstring(limit), _T("12"));
    EXPECT_EQ(ads_get_attr(d, _T("e"), _T("no_such"), limit, 8), RTERROR);
    // Drawing is valid only between start and end, so the vector after ads_end_image is refused.
    EXPECT_EQ(ads_start_image(d, _T("i")), RTNORM);
    EXPECT_EQ(ads_vector_image(0, 0, 10, 5, 1), RTNORM);
    EXPECT_EQ(ads_end_image(), RTNORM);
    EXPECT_EQ(ads_vector_image(0, 0, 10, 5, 1), RTERROR); /* no image being drawn */
    EXPECT_TRUE(contains(ov::dcl::renderDialog(d), _T(": vector 0,0 10,5 colour 1")))
        << ov::os::toDisk(ov::dcl::renderDialog(d));
}

/* A dialog file as users write them, on the host's standard tiles: a colour request whose
 * body is std_rq_color, and a note on text_25 and a palette row. */
TEST_F(DclTest, PublicDialogFilesBuildOnTheStandardColourTiles) {
    // The first dialog's body is only the std_rq_color reference. The second mixes text_25, a
    // palette row, a spacer and ok_only.
    tstring path = writeDcl("colour.dcl", "chroma : dialog {\n"
                                          "    label = \"Select Color\";\n"
                                          "    key = \"chroma\";\n"
                                          "    std_rq_color;\n"
                                          "}\n"
                                          "note : dialog { label = \"Note\";\n"
                                          "    : text_25 { key = \"t\"; label = \"Pick one\"; }\n"
                                          "    color_palette_0_9; spacer_1; ok_only; }\n");
    const int id = load(path);
    ads_hdlg d = open(id, _T("chroma"));
    ASSERT_NE(d, nullptr);
    // Each key of the colour request must exist: chosen colours 1 to 9 and 250 to 255, bylayer and
    // byblock, the edit box, the image and the buttons.
    for (const TCHAR* key :
         {_T("1"), _T("7"), _T("9"), _T("250"), _T("255"), _T("bylayer"), _T("byblock"),
          _T("color_edit"), _T("color_image"), _T("accept"), _T("cancel"), _T("help"), _T("error")})
        EXPECT_EQ(tile(d, key), _T("")) << ov::os::toDisk(key);
    EXPECT_EQ(tile(d, _T("0")), _T("<error>")); /* colours 1 to 9 and 250 to 255 only */
    TCHAR colour[8];
    EXPECT_EQ(ads_get_attr(d, _T("252"), _T("color"), colour, 8), RTNORM);
    EXPECT_EQ(tstring(colour), _T("252"));
    EXPECT_EQ(ads_set_tile(d, _T("color_edit"), _T("3")), RTNORM);
    EXPECT_EQ(tile(d, _T("color_edit")), _T("3"));
    tstring shown = ov::dcl::renderDialog(d);
    EXPECT_TRUE(contains(shown, _T("[Standard colors]"))) << ov::os::toDisk(shown);
    EXPECT_TRUE(contains(shown, _T("<accept> button \"OK\" (default)")));
    ads_hdlg note = open(id, _T("note"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(tile(note, _T("t")), _T("Pick one"));
    // "0" exists in the note dialog because color_palette_0_9 provides it, unlike the colour
    // request where it reads "<error>".
    EXPECT_EQ(tile(note, _T("0")), _T(""));
    short cx = 0, cy = 0;
    EXPECT_EQ(ads_dimensions_tile(note, _T("t"), &cx, &cy), RTNORM);
    // 25 characters at 6 units each give 150.
    EXPECT_EQ(cx, 150); /* 25 characters */
}

/* A files dialog as public dialog files copy it: the standard top and bottom of the files
 * dialog around a list, run by a scripted user who picks a pattern and a file. */
TEST_F(DclTest, PublicDialogFilesBuildOnTheStandardFilesTiles) {
    // The list box sits between the standard top and bottom of the files dialog. The test fills
    // the directory text and checks the keys and prompts those parts bring.
    const int id = load(writeDcl("files.dcl", "tables : dialog { label = \"Open a table\";\n"
                                              "    files_topdf;\n"
                                              "    : list_box { key = \"files\"; }\n"
                                              "    files_bottomdf;\n"
                                              "}\n"));
    ads_hdlg d = open(id, _T("tables"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(ads_set_tile(d, _T("dirtext"), _T("C:\\plant")), RTNORM);
    for (const TCHAR* key : {_T("pedit"), _T("fedit"), _T("accept"), _T("cancel"), _T("error")})
        EXPECT_EQ(tile(d, key), _T("")) << ov::os::toDisk(key);
    TCHAR accepting[8];
    EXPECT_EQ(ads_get_attr(d, _T("fedit"), _T("allow_accept"), accepting, 8), RTNORM);
    EXPECT_EQ(tstring(accepting), _T("true"));
    short cx = 0, cy = 0;
    EXPECT_EQ(ads_dimensions_tile(d, _T("dirtext"), &cx, &cy), RTNORM);
    // 35 characters at 6 units each give 210.
    EXPECT_EQ(cx, 210); /* 35 characters */
    const tstring shown = ov::dcl::renderDialog(d);
    for (const TCHAR* part :
         {_T("\"Pattern:\""), _T("\"Directory:\""), _T("\"File:\""), _T("\"C:\\plant\"")})
        EXPECT_TRUE(contains(shown, part)) << ov::os::toDisk(shown);
    // The scripted user types a pattern and a file name, then answers "ACCEPT" in capitals.
    // Command words are matched regardless of case. The accept action records the edits and ends
    // the dialog with DLGOK.
    EXPECT_EQ(ads_action_tile(d, _T("accept"), acceptFiles), RTNORM);
    answers({_T("type pedit *.dbf"), _T("type fedit pipes.dbf"), _T("ACCEPT")});
    int status = -1;
    EXPECT_EQ(ads_start_dialog(d, &status), RTNORM);
    EXPECT_EQ(status, DLGOK);
    EXPECT_EQ(acceptedPattern, _T("*.dbf"));
    EXPECT_EQ(acceptedFile, _T("pipes.dbf"));
}

/* A tolerance dialog as dialog files write it: rows of symbol and condition buttons and
 * value boxes on the standard tolerance tiles, the boxes keeping their prototypes' limits. */
TEST_F(DclTest, PublicDialogFilesBuildOnTheStandardToleranceTiles) {
    // Image buttons and edit boxes from the tolerance prototypes are placed in one row, each given
    // its own key.
    const int id = load(writeDcl("tolerance.dcl", "tol : dialog { label = \"Tolerance\";\n"
                                                  "    : row { : fcf_ibut { key = \"sym\"; }\n"
                                                  "        : fcf_ebox { key = \"value\"; }\n"
                                                  "        : fcf_ibut1 { key = \"mc\"; }\n"
                                                  "        : fcf_ebox1 { key = \"datum\"; } }\n"
                                                  "    ok_cancel; }\n"));
    ads_hdlg d = open(id, _T("tol"));
    ASSERT_NE(d, nullptr);
    const tstring shown = ov::dcl::renderDialog(d);
    for (const TCHAR* part : {_T("<sym> image_button"), _T("<mc> image_button"),
                              _T("<value> edit_box"), _T("<datum> edit_box")})
        EXPECT_TRUE(contains(shown, part)) << ov::os::toDisk(shown);
    // The value box keeps 16 characters and the datum box keeps 8, per these expected results.
    EXPECT_EQ(ads_set_tile(d, _T("value"), _T("0.0123456789012345678")), RTNORM);
    EXPECT_EQ(tile(d, _T("value")), _T("0.01234567890123"));
    EXPECT_EQ(ads_set_tile(d, _T("datum"), _T("A-B-C-D-E")), RTNORM);
    EXPECT_EQ(tile(d, _T("datum")), _T("A-B-C-D-"));
    short symbolWidth = 0, conditionWidth = 0, cy = 0;
    EXPECT_EQ(ads_dimensions_tile(d, _T("sym"), &symbolWidth, &cy), RTNORM);
    EXPECT_EQ(ads_dimensions_tile(d, _T("mc"), &conditionWidth, &cy), RTNORM);
    // The symbol button is expected to be wider than the condition button, since each follows its
    // own prototype.
    EXPECT_GT(symbolWidth, conditionWidth);
}

// Reads a file laid out as a generator writes it. Escaped backslashes and quotes must come through
// in values and labels, and "&&" stays as written in the heading.
TEST_F(DclTest, TheGeneratorsLayoutIsRead) {
    int id = load(dataFile("generated.dcl"));
    ads_hdlg d = open(id, _T("eda"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(tile(d, _T("ed")), _T("x\\y\"&"));
    EXPECT_EQ(tile(d, _T("dtext")), _T("first line"));
    EXPECT_EQ(tile(d, _T("r1")), _T("1"));
    short cx = 0, cy = 0;
    EXPECT_EQ(ads_dimensions_tile(d, _T("IMG"), &cx, &cy), RTNORM);
    EXPECT_EQ(cx, 240);
    EXPECT_EQ(cy, 12);
    tstring shown = ov::dcl::renderDialog(d);
    EXPECT_TRUE(contains(shown, _T("== a\\b \"q\" && ==\n"))) << ov::os::toDisk(shown);
    EXPECT_TRUE(contains(shown, _T("<ed> edit_box \"Value:\" = \"x\\y\"&\" (disabled)")));
    EXPECT_TRUE(contains(shown, _T("<list> list_box \"List\" = \"\" (multiple, focus)")));
    EXPECT_TRUE(contains(shown, _T("<r2> radio_button \"Two\" = \"0\" (disabled)")));
    EXPECT_TRUE(contains(shown, _T("<b1> image_button 24x24 (disabled)")));
}

// Each case is loaded from the same file name. Each must fail with id set to -1 and an error
// worded as errorAt builds it: path, ", line N: " and the message.
TEST_F(DclTest, MalformedFilesNameTheirLine) {
    struct {
        const char* text;
        int line;
        const TCHAR* what;
    } const cases[] = {
        {"d : dialog {\n label = \"x\"\n key = \"k\"; }", 3,
         _T("expected ';' after the value of \"label\", found 'key'")},
        {"d : dialog {\n label = \"x;\n}", 2, _T("string not closed before the end of the line")},
        {"d : dialog {\n\n : buton { }\n}", 3, _T("unknown tile \"buton\"")},
        {"d : dialog {\n : row {\n", 3, _T("the tile \"row\" opened at line 2 is not closed")},
        {"d : dialog { label = \"a\\qb\"; }", 1, _T("unknown escape '\\q' in a string")},
        {"d : dialog {\n : button {\n  : text { } } }", 3, _T("a button cannot hold other tiles")},
        {"a : b { }\nb : a { }\n", 2, _T("the tile \"a\" is defined through itself")},
        {"d : dialog { @include }", 1, _T("unexpected character '@'")},
        {"d : dialog {\n x : button { } }", 2,
         _T("a named definition (\"x\") belongs at the top of the file")},
        {"\n/* x\n\n", 2, _T("comment not closed")},
        {"d : dialog { label = ; }", 1, _T("expected the value of \"label\", found ';'")},
        {"d : dialog { width = 12x; }", 1, _T("bad number '12'")},
        {"{ }", 1, _T("expected the name of a definition, found '{'")},
        {"d : dialog { ok_cancel }", 1, _T("expected '=' or ';' after \"ok_cancel\", found '}'")},
        {"d : dialog {\n : dialog { } }", 2, _T("a dialog cannot stand inside another tile")},
        /* several faults: the first in the file is told, whatever the dialogs' names */
        {"z : dialog {\n : nothing1 { } }\na : dialog {\n : nothing2 { } }", 2,
         _T("unknown tile \"nothing1\"")},
    };
    for (const auto& c : cases) {
        tstring path = writeDcl("bad.dcl", c.text);
        // id starts at 7 so the test can see that a failed load sets it to -1.
        int id = 7;
        EXPECT_EQ(ads_load_dialog(path.c_str(), &id), RTERROR) << c.text;
        EXPECT_EQ(id, -1);
        tstring expected =
            path + _T(", line ") + ov::os::fromDisk(std::to_string(c.line)) + _T(": ") + c.what;
        EXPECT_EQ(ov::dcl::lastLoadError(), expected) << c.text;
    }
    /* Each failure is shown to the user as the host would. */
    std::vector<ov::os::TranscriptEntry> shown = ov::os::transcript();
    ASSERT_EQ(shown.size(), std::size(cases));
    EXPECT_EQ(shown[0].question.kind, _T("dcl error"));
}

// Checks refusals: an unreadable path, an unknown dialog name, a definition that is not a dialog,
// an id that was never loaded, and a second unload.
TEST_F(DclTest, MissingFilesAndDialogsAreRefused) {
    int id = 0;
    tstring missing = ov::os::fromDisk(scratch) + _T("/none.dcl");
    EXPECT_EQ(ads_load_dialog(missing.c_str(), &id), RTERROR);
    EXPECT_EQ(ov::dcl::lastLoadError(), missing + _T(": the file cannot be read"));

    id = load(dataFile("every_construct.dcl"));
    EXPECT_TRUE(ov::dcl::lastLoadError().empty());
    // d starts as a non-null value so the test can see that a failed ads_new_dialog sets it back
    // to null.
    ads_hdlg d = reinterpret_cast<ads_hdlg>(1);
    EXPECT_EQ(ads_new_dialog(_T("nothing"), id, NULLCB, &d), RTERROR);
    EXPECT_EQ(d, nullptr);
    /* A definition that is no dialog cannot be opened as one. */
    EXPECT_EQ(ads_new_dialog(_T("wide_button"), id, NULLCB, &d), RTERROR);
    EXPECT_EQ(ads_new_dialog(_T("every"), id + 1, NULLCB, &d), RTERROR);

    /* Dialogs made before an unload stay; new ones cannot be made. */
    d = open(id, _T("every"));
    EXPECT_EQ(ads_unload_dialog(id), RTNORM);
    EXPECT_EQ(ads_unload_dialog(id), RTERROR);
    EXPECT_EQ(tile(d, _T("show")), _T("1"));
    ads_hdlg again = nullptr;
    EXPECT_EQ(ads_new_dialog(_T("every"), id, NULLCB, &again), RTERROR);

    /* A few lines that multiply into a million tiles are refused, not built. */
    std::string text = "t : text { }\n";
    // Levels a to f each hold 10 of the level below, starting from the single text tile t. So f
    // expands to 10^6 leaf tiles from only seven lines, far above the 10000 limit the error names.
    for (char level = 'a'; level <= 'f'; level++) {
        std::string below = level == 'a' ? "t" : std::string(1, static_cast<char>(level - 1));
        text += std::string(1, level) + " : column {";
        for (int i = 0; i < 10; i++)
            text += " " + below + ";";
        text += " }\n";
    }
    EXPECT_EQ(ads_load_dialog(writeDcl("many.dcl", text).c_str(), &id), RTERROR);
    EXPECT_NE(ov::dcl::lastLoadError().find(_T(": more than 10000 tiles in one definition")),
              tstring::npos);
}
