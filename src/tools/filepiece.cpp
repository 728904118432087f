/* filepiece.cpp - splitting a file into numbered pieces and joining them again, and the
 * file scrambler. */
#include <stdint.h>

#include "file_names.h"
#include "os_text.h"
#include "ov_env.h"
#include "ov_file.h"
#include "ov_ini.h"
#include "ov_mem.h"
#include "ov_str.h"

enum {
    kWorkSize = 131072,   /* the work buffer of slicing and mending */
    kBlock = 65535,       /* bytes moved at a time */
    kNameSize = 512,      /* a file name, terminator included */
    kPieceNameSize = 528, /* a file name with a piece number for its extension */
    kTableSize = 512      /* entries of the scrambler table */
};

/* The name of piece number of path in name (kPieceNameSize places). */
static void pieceName(TCHAR* name, const TCHAR* path, int number) {
    TCHAR digits[16];
    _sntprintf(digits, 16, _T("%d"), number);
    ov_Str_ncpy(name, path, kNameSize - 1);
    ov_Fname_addExt(name, digits);
}

int ov_File_slice(const TCHAR* path, long pieceSize) {
    if (!path || pieceSize < 1 || _tcslen(path) >= kNameSize)
        return 0;
    unsigned char* work = static_cast<unsigned char*>(ov_Malloc(kWorkSize));
    if (!work)
        return 0;
    FILE* source = _tfopen(path, _T("rb"));
    int piece = 0;
    if (source) {
        TCHAR name[kPieceNameSize];
        pieceName(name, path, ++piece);
        FILE* out = _tfopen(name, _T("wb"));
        long inPiece = 0;
        while (out) {
            long room = pieceSize - inPiece;
            size_t got = fread(
                work, 1, room < kBlock ? static_cast<size_t>(room) : static_cast<size_t>(kBlock),
                source);
            if (got == 0)
                break;
            if (fwrite(work, 1, got, out) != got)
                break;
            inPiece += static_cast<long>(got);
            if (inPiece == pieceSize) {
                if (fclose(out) != 0) {
                    out = NULL;
                    break;
                }
                pieceName(name, path, ++piece);
                out = _tfopen(name, _T("wb"));
                inPiece = 0;
            }
        }
        bool complete = out && feof(source) && !ferror(source) && !ferror(out);
        if (out && fclose(out) != 0)
            complete = false;
        if (!complete)
            piece = 0;
        fclose(source);
    }
    ov_Free(work);
    return piece;
}

/* Appends the rest of in to out; true when every byte was written out. */
static bool appendPiece(FILE* out, FILE* in, unsigned char* work) {
    bool written = true;
    size_t got;
    while (written && (got = fread(work, 1, kBlock, in)) > 0)
        written = fwrite(work, 1, got, out) == got;
    return written && !ferror(in) && fflush(out) == 0;
}

int ov_File_mend(const TCHAR* path) {
    if (!path || _tcslen(path) >= kNameSize)
        return 0;
    unsigned char* work = static_cast<unsigned char*>(ov_Malloc(kWorkSize));
    if (!work)
        return 0;
    FILE* out = _tfopen(path, _T("wb"));
    int piece = 0;
    if (out) {
        TCHAR name[kPieceNameSize];
        for (piece = 1;; piece++) {
            pieceName(name, path, piece);
            FILE* in = _tfopen(name, _T("rb"));
            if (!in)
                break;
            /* A piece is deleted only once it is safely in the whole file. */
            bool appended = appendPiece(out, in, work);
            fclose(in);
            if (!appended) {
                piece = 0;
                break;
            }
            ov_File_deleteSingle(name);
        }
        if (fclose(out) != 0)
            piece = 0;
    }
    ov_Free(work);
    return piece;
}

/* The scrambler table into table: every scrambling and unscrambling takes it from here.
 * When the setting ScramblerKey is given (the session variable, else the key of group
 * GENERAL of the main ini file) the table is derived from that text, so that a site's files
 * do not read back with the library's table alone; otherwise it is the built-in table,
 * whose values never change so that files scrambled with it read back in every later
 * release. Both are fixed xorshift sequences; only the starting state differs. */
static void scramblerTable(unsigned char* table) {
    uint32_t state = 0x4F565343u;
    const TCHAR* key = ov_Env_getSes(_T("ScramblerKey"));
    if (!key)
        key = ov_Env_getIni(_T("GENERAL"), _T("ScramblerKey"));
    if (key) {
        uint32_t hash = 2166136261u; /* FNV-1a over the key's bytes on disk */
        for (char c : ov::os::toDisk(key))
            hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
        state = hash ? hash : 1; /* xorshift never leaves 0 */
    }
    for (int i = 0; i < kTableSize; i++) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        table[i] = static_cast<unsigned char>(state >> 24);
    }
}

int ov_File_encrypt(const TCHAR* outPath, const TCHAR* inPath) {
    if (!outPath || !inPath || ov_Fname_sameFile(outPath, inPath))
        return 0;
    FILE* out = _tfopen(outPath, _T("wb"));
    if (!out)
        return 0;
    FILE* in = _tfopen(inPath, _T("rb"));
    if (in) {
        unsigned char table[kTableSize];
        scramblerTable(table);
        unsigned char block[kTableSize];
        size_t got;
        while ((got = fread(block, 1, kTableSize, in)) > 0) {
            /* Blocks are whole table lengths, so position i meets entry i mod 512. */
            for (size_t i = 0; i < got; i++)
                block[i] ^= table[i];
            if (fwrite(block, 1, got, out) != got)
                break;
        }
        fclose(in);
    }
    fclose(out);
    return in ? 1 : 0;
}

int ov_File_decrypt(const TCHAR* outPath, const TCHAR* inPath) {
    return ov_File_encrypt(outPath, inPath);
}
