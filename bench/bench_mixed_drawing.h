/* bench_mixed_drawing.h - the mixed drawing the DXF and binary file benchmarks read beside their
 * drawings of lines, built with the host's own classes: of every 20 entities in model space, 6
 * lines, 3 circles, 3 arcs, 3 texts, 3 old-style 2D polylines of kVerticesPerPolyline vertices
 * each and 2 references of kBlocks blocks, spread over kLayers layers of which every third has
 * a colour of its own.
 *
 * A read is checked by its tally: the count of the drawing's layers and of each kind of entity
 * in model space, and a checksum of the layers' colours and of what each entity holds (points,
 * radii, angles in degrees, text, block and layer, each in thousandths, in the order of the
 * file), which the drawing built here gives first. tallyOf tallies a database; a reader of
 * other means tallies the same values in the same order through Tally's add and addLayer. */
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <string>

#include "db_arc.h"
#include "db_blockreference.h"
#include "db_circle.h"
#include "db_database.h"
#include "db_line.h"
#include "db_polyline2d.h"
#include "db_symtab.h"
#include "db_text.h"
#include "db_vertex.h"
#include "os_text.h"

namespace bench {

const int kLayers = 50;
const int kBlocks = 5;
const int kVerticesPerPolyline = 4;
const double kDegreesPerRadian = 180.0 / 3.14159265358979323846;

/* The counts of each kind and the checksum of a read drawing's model space. */
struct Tally {
    long layers = 0, lines = 0, circles = 0, arcs = 0, texts = 0, polylines = 0, vertices = 0,
         inserts = 0;
    unsigned long long checksum = 0;

    /* Adds one value to the checksum, rounded to thousandths (the order counts). */
    void add(double value) {
        checksum =
            checksum * 1000003ULL + static_cast<unsigned long long>(std::llround(value * 1e3));
    }
    /* Adds the digits of a layer or block name: a letter and a number ("L7", "B3"). */
    void addNumbered(const char* name) { add(std::atoi(name + 1)); }
    /* Tallies a layer of the drawing's own ("L" and its number; others are left out) and its
     * colour. */
    void addLayer(const char* name, int colour) {
        if (name[0] != 'L')
            return;
        ++layers;
        addNumbered(name);
        add(colour);
    }
    void addText(const char* text) {
        for (; *text != '\0'; ++text)
            add(static_cast<unsigned char>(*text));
    }
    /* The tally as one argument: the counts and the checksum. */
    std::string text() const {
        char line[256];
        std::snprintf(line, sizeof line, "%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%llu", layers, lines,
                      circles, arcs, texts, polylines, vertices, inserts, checksum);
        return line;
    }
};

/* The name of the layer or block of the number: the prefix ("L" or "B") and the number. */
inline ov::os::tstring numberedName(const char* prefix, int number) {
    return ov::os::fromDisk(prefix + std::to_string(number));
}

/* The text as bytes (UTF-8). */
inline std::string narrow(const TCHAR* text) {
    return ov::os::toDisk(ov::os::tstring(text));
}

/* The layers and the blocks (a line and a circle each) of the mixed drawing; false when one
 * could not be added. */
inline bool addLayersAndBlocks(AcDbDatabase& db, AcDbObjectId (&layers)[kLayers],
                               AcDbObjectId (&blocks)[kBlocks]) {
    const int kColouredEvery = 3, kColours = 6;
    AcDbLayerTable* layerTable = nullptr;
    if (db.getLayerTable(layerTable, AcDb::kForWrite) != Acad::eOk)
        return false;
    bool added = true;
    for (int n = 0; n < kLayers && added; ++n) {
        auto* layer = new AcDbLayerTableRecord;
        layer->setName(numberedName("L", n).c_str());
        if (n % kColouredEvery == 0)
            layer->setColorIndex(static_cast<Adesk::Int16>(1 + n / kColouredEvery % kColours));
        added = layerTable->add(layers[n], layer) == Acad::eOk;
        if (added)
            layer->close();
        else
            delete layer;
    }
    layerTable->close();
    AcDbBlockTable* blockTable = nullptr;
    if (!added || db.getBlockTable(blockTable, AcDb::kForWrite) != Acad::eOk)
        return false;
    for (int n = 0; n < kBlocks && added; ++n) {
        auto* block = new AcDbBlockTableRecord;
        block->setName(numberedName("B", n).c_str());
        added = blockTable->add(blocks[n], block) == Acad::eOk;
        if (!added) {
            delete block;
            break;
        }
        for (AcDbEntity* part : {static_cast<AcDbEntity*>(new AcDbLine(
                                     AcGePoint3d(0, 0, 0), AcGePoint3d(1.0 + n, 0.5, 0))),
                                 static_cast<AcDbEntity*>(new AcDbCircle(
                                     AcGePoint3d(0.5, 0, 0), AcGeVector3d::kZAxis, 0.25))}) {
            if (block->appendAcDbEntity(part) != Acad::eOk) {
                delete part;
                added = false;
            } else {
                part->close();
            }
        }
        block->close();
    }
    blockTable->close();
    return added;
}

/* Entity i of the mixed drawing, new (kinds in the proportions of the file header). */
inline AcDbEntity* mixedEntity(int i, const AcDbObjectId (&blocks)[kBlocks]) {
    const double x = 0.5 * (i % 2000), y = 0.25 * (i / 2000);
    const double degrees = 30.0 * (i % 12);
    switch (i % 20) {
    case 6:
    case 7:
    case 8:
        return new AcDbCircle(AcGePoint3d(x, y, 0), AcGeVector3d::kZAxis, 1.0 + 0.25 * (i % 8));
    case 9:
    case 10:
    case 11:
        return new AcDbArc(AcGePoint3d(x, y, 0), 2.0 + 0.5 * (i % 4), degrees / kDegreesPerRadian,
                           (degrees + 90.0) / kDegreesPerRadian);
    case 12:
    case 13:
    case 14:
        return new AcDbText(AcGePoint3d(x, y, 0), numberedName("Tag ", i).c_str(), 2.5,
                            degrees / kDegreesPerRadian);
    case 15:
    case 16:
    case 17: {
        AcGePoint3dArray points;
        for (int v = 0; v < kVerticesPerPolyline; ++v)
            points.append(AcGePoint3d(x + 1.5 * v, y + 2.0 * (v % 2), 0));
        return new AcDb2dPolyline(AcDb::k2dSimplePoly, points);
    }
    case 18:
    case 19: {
        auto* insert = new AcDbBlockReference(AcGePoint3d(x, y, 0), blocks[i % kBlocks]);
        insert->setRotation(degrees / kDegreesPerRadian);
        return insert;
    }
    default:
        return new AcDbLine(AcGePoint3d(x, y, 0), AcGePoint3d(x + 3.25, y - 1.5, 0));
    }
}

/* A drawing of entities entities of the mixed shape in model space; null when it failed. */
inline std::unique_ptr<AcDbDatabase> mixedDrawing(int entities) {
    auto db = std::make_unique<AcDbDatabase>(true);
    AcDbObjectId layers[kLayers], blocks[kBlocks];
    AcDbBlockTableRecord* space = nullptr;
    if (!addLayersAndBlocks(*db, layers, blocks) ||
        acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite) != Acad::eOk)
        return nullptr;
    bool added = true;
    for (int i = 0; i < entities && added; ++i) {
        AcDbEntity* entity = mixedEntity(i, blocks);
        entity->setLayer(layers[i / 3 % kLayers]);
        added = space->appendAcDbEntity(entity) == Acad::eOk;
        if (added)
            entity->close();
        else
            delete entity;
    }
    space->close();
    return added ? std::move(db) : nullptr;
}

/* Tallies one entity of a database (its kind, layer and values) into tally. */
inline void tallyEntity(const AcDbEntity& entity, Tally& tally) {
    TCHAR* layer = entity.layer();
    tally.addNumbered(layer == nullptr ? "L-1" : narrow(layer).c_str());
    std::free(layer);
    if (const AcDbLine* line = AcDbLine::cast(&entity)) {
        ++tally.lines;
        for (const AcGePoint3d& point : {line->startPoint(), line->endPoint()}) {
            tally.add(point.x);
            tally.add(point.y);
        }
    } else if (const AcDbArc* arc = AcDbArc::cast(&entity)) {
        ++tally.arcs;
        for (double value :
             {arc->center().x, arc->center().y, arc->radius(),
              arc->startAngle() * kDegreesPerRadian, arc->endAngle() * kDegreesPerRadian})
            tally.add(value);
    } else if (const AcDbCircle* circle = AcDbCircle::cast(&entity)) {
        ++tally.circles;
        for (double value : {circle->center().x, circle->center().y, circle->radius()})
            tally.add(value);
    } else if (const AcDbText* text = AcDbText::cast(&entity)) {
        ++tally.texts;
        for (double value : {text->position().x, text->position().y, text->height(),
                             text->rotation() * kDegreesPerRadian})
            tally.add(value);
        tally.addText(narrow(text->textStringConst()).c_str());
    } else if (const AcDb2dPolyline* polyline = AcDb2dPolyline::cast(&entity)) {
        ++tally.polylines;
        for (int v = 0; v < polyline->numVerts(); ++v) {
            ++tally.vertices;
            const AcGePoint3d point = polyline->vertexPosition(*polyline->vertexAt(v));
            tally.add(point.x);
            tally.add(point.y);
        }
    } else if (const AcDbBlockReference* insert = AcDbBlockReference::cast(&entity)) {
        ++tally.inserts;
        AcDbBlockTableRecord* block = nullptr;
        const TCHAR* name = nullptr;
        if (acdbOpenObject(block, insert->blockTableRecord(), AcDb::kForRead) == Acad::eOk) {
            block->getName(name);
            tally.addNumbered(narrow(name).c_str());
            block->close();
        }
        for (double value :
             {insert->position().x, insert->position().y, insert->rotation() * kDegreesPerRadian})
            tally.add(value);
    }
}

/* The tally of the database's layers and model space; the checksum stays 0 when they could not
 * be walked. */
inline Tally tallyOf(AcDbDatabase& db) {
    Tally tally;
    AcDbLayerTable* layers = nullptr;
    if (db.getLayerTable(layers, AcDb::kForRead) != Acad::eOk)
        return tally;
    const AcDbObjectIdArray& records = layers->recordIds();
    for (int i = 0; i < records.length(); ++i) {
        AcDbLayerTableRecord* layer = nullptr;
        const TCHAR* name = nullptr;
        if (acdbOpenObject(layer, records[i], AcDb::kForRead) != Acad::eOk)
            continue;
        layer->getName(name);
        tally.addLayer(narrow(name).c_str(), layer->colorIndex());
        layer->close();
    }
    layers->close();
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk)
        return tally;
    const AcDbObjectIdArray& ids = space->entityIds();
    for (int i = 0; i < ids.length(); ++i) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenObject(entity, ids[i], AcDb::kForRead) != Acad::eOk)
            continue;
        tallyEntity(*entity, tally);
        entity->close();
    }
    space->close();
    return tally;
}

} // namespace bench
