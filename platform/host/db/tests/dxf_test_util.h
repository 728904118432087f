/* dxf_test_util.h - writing entities' DXF records into a small DXF file as a drawing file
 * writes them, and running a Python script of this folder on it (ezdxf judges the groups). */
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "db_dxffiler.h"
#include "db_files.h"
#include "db_symtab.h"
#include "db_vertex.h"
#include "os_text.h"
#include "ovhost_run.h"
#include "saved_dxf_text.h"

/* The whole content of a file (empty when it cannot be read). */
inline std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/* The text of a DXF file a save wrote without the dates and identifier of the save
 * (saved_dxf_text.h): two saves of one drawing give the same text. */
inline std::string savedText(const std::string& path) {
    return withoutSaveIdentity(fileText(path));
}

/* Writes a file with exactly the text. */
inline void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

/* DXF text of groups given as "code value code value ..." (values without blanks). */
inline std::string groupText(const std::string& groups) {
    std::istringstream words(groups);
    std::string text, word;
    while (words >> word)
        text += word + "\n";
    return text;
}

/* A file of release 2000 with the tables, entities and objects given (as groupText takes
 * them). */
inline std::string release2000File(const std::string& tables, const std::string& entities,
                                   const std::string& objects = "") {
    return groupText("0 SECTION 2 HEADER 9 $ACADVER 1 AC1015 9 $HANDSEED 5 100 0 ENDSEC") +
           (tables.empty() ? "" : groupText("0 SECTION 2 TABLES " + tables + " 0 ENDSEC")) +
           groupText("0 SECTION 2 ENTITIES " + entities + " 0 ENDSEC") +
           (objects.empty() ? "" : groupText("0 SECTION 2 OBJECTS " + objects + " 0 ENDSEC")) +
           groupText("0 EOF");
}

/* Writes the DXF groups of a record as a DXF file writes them (angles in degrees), leaving
 * out handles and pointers. */
inline void writeGroups(std::ofstream& file, const TCHAR* type, const resbuf* items) {
    const double pi = 3.14159265358979323846;
    file << "0\n" << ov::os::toDisk(type) << "\n";
    for (const resbuf* item = items; item != nullptr; item = item->rbnext) {
        const int code = item->restype;
        if (code < 0 || code == 5 || code == 102 || (code >= 330 && code < 370))
            continue;
        char number[64];
        switch (acutGroupCodeType(code)) {
        case RTSTR:
            file << code << "\n" << ov::os::toDisk(item->resval.rstring) << "\n";
            break;
        case RTREAL: {
            const double value =
                code >= 50 && code <= 58 ? item->resval.rreal * 180.0 / pi : item->resval.rreal;
            std::snprintf(number, sizeof number, "%.17g", value);
            file << code << "\n" << number << "\n";
            break;
        }
        case RT3DPOINT:
            for (int axis = 0; axis < 3; ++axis) {
                std::snprintf(number, sizeof number, "%.17g", item->resval.rpoint[axis]);
                file << code + 10 * axis << "\n" << number << "\n";
            }
            break;
        case RTSHORT:
            file << code << "\n" << item->resval.rint << "\n";
            break;
        case RTLONG:
            file << code << "\n" << item->resval.rlong << "\n";
            break;
        default:
            break;
        }
    }
}

/* One entity's record under its class's DXF name. */
inline void writeRecord(std::ofstream& file, const AcDbEntity* entity, AcDbDatabase* db) {
    AcDbDxfFiler filer(AcDb::kFileFiler, db);
    ASSERT_EQ(entity->dxfOutFields(&filer), Acad::eOk);
    writeGroups(file, entity->isA()->dxfName(), filer.items());
}

/* The SEQEND record that closes a polyline's vertices. */
inline void writeSequenceEnd(std::ofstream& file, AcDbDatabase* db) {
    AcDbSequenceEnd end;
    end.setLayer(_T("0"));
    writeRecord(file, &end, db);
}

/* The entities of the database's model space, each described by describe(AcDbEntity*) on a
 * line of its own ("no model space", or "not opened" ending the lines, where one cannot be
 * opened). */
template <class Describe> std::string modelSpaceLines(AcDbDatabase& db, Describe describe) {
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk)
        return "no model space";
    const AcDbObjectIdArray ids = space->entityIds();
    space->close();
    std::string text;
    for (int i = 0; i < ids.length(); ++i) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenObject(entity, ids[i], AcDb::kForRead) != Acad::eOk)
            return text + "not opened\n";
        text += describe(entity) + "\n";
        entity->close();
    }
    return text;
}

/* Runs /usr/bin/python3 with a script of this folder and the arguments; answers its findings
 * (ovtest::Streams::findings) and sets exitCode (-1 when it did not run). */
inline std::string runTestScript(const char* script, const std::vector<std::string>& arguments,
                                 int& exitCode) {
    return ovtest::scriptOutput(std::string("platform/host/db/tests/") + script, arguments,
                                &exitCode, ovtest::Streams::findings);
}

/* A DXF file opened and saved back as DXF, for a judge. */
struct SavedBack {
    std::string saved; // the DXF file saved
    std::string error; // what stopped the open or the save; empty when it was saved
    bool throughDrawing = false;
    std::string original;
};

/* Opens the DXF file and saves it as DXF (first through this host's drawing file and back
 * when throughDrawing). */
inline SavedBack openAndSave(const std::string& name, bool throughDrawing = false) {
    SavedBack back;
    back.original = name;
    back.throughDrawing = throughDrawing;
    AcDbDatabase db(false);
    if (db.dxfIn(ov::os::fromDisk(name).c_str()) != Acad::eOk) {
        back.error = "not opened: " + ov::os::toDisk(ovdb_lastFileError());
        return back;
    }
    AcDbDatabase drawing(false);
    AcDbDatabase* saving = &db;
    const std::string prefix = throughDrawing ? "drawing-saved-" : "saved-";
    if (throughDrawing) {
        const std::string file = prefix + name + ".dwg";
        if (db.saveAs(ov::os::fromDisk(file).c_str()) != Acad::eOk ||
            drawing.readDwgFile(ov::os::fromDisk(file).c_str()) != Acad::eOk) {
            back.error = "not through the drawing file: " + ov::os::toDisk(ovdb_lastFileError());
            return back;
        }
        saving = &drawing;
    }
    back.saved = prefix + name;
    if (saving->dxfOut(ov::os::fromDisk(back.saved).c_str()) != Acad::eOk)
        back.error = "not saved: " + ov::os::toDisk(ovdb_lastFileError());
    return back;
}

/* Lets the comparing script of this folder (ezdxf) judge the files saved back, all in one
 * run (with --compare-drawing for those saved through the drawing file); answers for each,
 * in their order, what stopped its save or what the script found different (empty when
 * nothing). */
inline std::vector<std::string> judgeSavedBack(const char* script,
                                               const std::vector<SavedBack>& files) {
    std::vector<std::string> arguments;
    for (const SavedBack& file : files)
        if (file.error.empty())
            arguments.insert(arguments.end(),
                             {file.throughDrawing ? "--compare-drawing" : "--compare",
                              file.original, file.saved});
    int exitCode = -1;
    const std::string output =
        arguments.empty() ? std::string() : runTestScript(script, arguments, exitCode);
    // The script prints "== <saved>" before what it found of each file.
    std::vector<std::string> found;
    for (const SavedBack& file : files) {
        if (!file.error.empty()) {
            found.push_back(file.error);
            continue;
        }
        const std::string header = "== " + file.saved + "\n";
        size_t at = 0;
        if (output.compare(0, header.size(), header) != 0) {
            at = output.find("\n" + header);
            if (at == std::string::npos) {
                found.push_back("not judged: " + output + "(exit " + std::to_string(exitCode) +
                                ")");
                continue;
            }
            ++at;
        }
        const size_t from = at + header.size();
        const size_t next = output.find("\n== ", from - 1);
        std::string differences =
            output.substr(from, next == std::string::npos ? std::string::npos : next + 1 - from);
        if (exitCode != 0 && exitCode != 1)
            differences += "(exit " + std::to_string(exitCode) + ")";
        found.push_back(differences);
    }
    return found;
}

/* A DXF file's name (without .dxf) and its text. */
struct NamedFile {
    const char* name;
    std::string text;
};

/* Writes each file, opens it and saves it back (directly and through the drawing file): each
 * save holds every group ezdxf reads at the value read (roundtrip_judge.py), and the save
 * opened and saved again is the same file. */
template <size_t count> void expectSavedBackAsRead(const NamedFile (&files)[count]) {
    std::vector<SavedBack> saved;
    for (const NamedFile& file : files) {
        const std::string name = std::string(file.name) + ".dxf";
        writeText(name, file.text);
        for (bool throughDrawing : {false, true}) {
            saved.push_back(openAndSave(name, throughDrawing));
            ASSERT_EQ(saved.back().error, "") << name;
            const SavedBack again = openAndSave(saved.back().saved);
            ASSERT_EQ(again.error, "") << name;
            EXPECT_TRUE(savedText(again.saved) == savedText(saved.back().saved))
                << saved.back().saved;
        }
    }
    const std::vector<std::string> differences = judgeSavedBack("roundtrip_judge.py", saved);
    for (size_t i = 0; i < saved.size(); ++i)
        EXPECT_EQ(differences[i], "") << saved[i].saved;
}
