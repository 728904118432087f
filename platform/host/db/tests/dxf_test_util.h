/* dxf_test_util.h - writing entities' DXF records into a small DXF file as a drawing file
 * writes them, and running a Python script of this folder on it (ezdxf judges the groups). */
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "db_dxffiler.h"
#include "db_files.h"
#include "db_vertex.h"
#include "os_text.h"

/* The whole content of a file (empty when it cannot be read). */
inline std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/* Writes a file with exactly the text. */
inline void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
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

/* Runs /usr/bin/python3 with a script of this folder and the file; answers its output and
 * sets exitCode (-1 when it did not run or end normally). */
inline std::string runTestScript(const char* script, const char* path, int& exitCode) {
    const char* source = std::getenv("OV_TEST_SOURCE_DIR");
    const std::string command = std::string("/usr/bin/python3 ") + (source ? source : ".") +
                                "/platform/host/db/tests/" + script + " " + path + " 2>&1";
    exitCode = -1;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return std::string();
    std::string output;
    char chunk[4096];
    size_t got = 0;
    while ((got = fread(chunk, 1, sizeof chunk, pipe)) > 0)
        output.append(chunk, got);
    const int status = pclose(pipe);
    if (WIFEXITED(status))
        exitCode = WEXITSTATUS(status);
    return output;
}

/* Opens the DXF file, saves it as DXF (first through this host's drawing file and back
 * when throughDrawing, judged then with --compare-drawing) and lets the comparing script of
 * this folder (ezdxf) judge both; answers what it found different (empty when nothing). */
inline std::string openSaveAndCompare(const char* script, const std::string& name,
                                      bool throughDrawing = false) {
    AcDbDatabase db(false);
    if (db.dxfIn(ov::os::fromDisk(name).c_str()) != Acad::eOk)
        return "not opened: " + ov::os::toDisk(ovdb_lastFileError());
    AcDbDatabase drawing(false);
    AcDbDatabase* saving = &db;
    const std::string prefix = throughDrawing ? "drawing-saved-" : "saved-";
    if (throughDrawing) {
        const std::string file = prefix + name + ".dwg";
        if (db.saveAs(ov::os::fromDisk(file).c_str()) != Acad::eOk ||
            drawing.readDwgFile(ov::os::fromDisk(file).c_str()) != Acad::eOk)
            return "not through the drawing file: " + ov::os::toDisk(ovdb_lastFileError());
        saving = &drawing;
    }
    const std::string saved = prefix + name;
    if (saving->dxfOut(ov::os::fromDisk(saved).c_str()) != Acad::eOk)
        return "not saved: " + ov::os::toDisk(ovdb_lastFileError());
    int exitCode = -1;
    std::string output = runTestScript(
        script,
        ((throughDrawing ? "--compare-drawing " : "--compare ") + name + " " + saved).c_str(),
        exitCode);
    return exitCode == 0 ? output : output + "(exit " + std::to_string(exitCode) + ")";
}
