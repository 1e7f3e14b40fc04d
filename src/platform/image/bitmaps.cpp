/*
 * Builds a one-pixel bitmap in memory, converts bitmap files to other picture formats through gd,
 * and packs or unpacks gzip copies through zlib. A conversion decodes the whole source into memory
 * and closes it before it opens the target and hands the picture to the writer for the wanted
 * type. Packing and unpacking stream blocks from file to file and remove the target when the
 * copying fails. Owning pointers hold the stdio files and pictures, whereas the zlib handles are
 * closed by hand.
 */
#include "platform/image/bitmaps.h"

#include <gd.h>
#include <zlib.h>

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <map>
#include <memory>

namespace kalvera {

namespace {

void le16(QByteArray& b, quint16 v) {
    b.append(char(v & 0xff));
    b.append(char(v >> 8));
}
// Lowest byte first, as the bitmap format wants it on any machine: 58 becomes 3a 00 00 00.
void le32(QByteArray& b, quint32 v) {
    for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xff));
}

}  // namespace

QByteArray leeresBitmap() {
    QByteArray b;
    b.append("BM");
    le32(b, 58);
    le32(b, 0);
    // The pixel data begins after the 14 bytes of file header and the 40 bytes of info header, 54
    // in all; 4 bytes of pixels make the 58 above.
    le32(b, 54);
    le32(b, 40);
    le32(b, 1);
    le32(b, 1);
    le16(b, 1);
    le16(b, 24);
    le32(b, 0);
    le32(b, 4);
    le32(b, 3780);
    le32(b, 3780);
    le32(b, 0);
    le32(b, 0);
    // Three bytes of white and one of padding, since bitmap rows fill up to a multiple of four.
    // The length is given because the zero byte would otherwise end the string early.
    b.append("\xff\xff\xff\x00", 4);
    return b;
}

namespace {

struct DateiSchliessen {
    void operator()(FILE* f) const {
        if (f) std::fclose(f);
    }
};
using Datei = std::unique_ptr<FILE, DateiSchliessen>;

struct BildFreigeben {
    void operator()(gdImagePtr b) const {
        if (b) gdImageDestroy(b);
    }
};
using Bild = std::unique_ptr<gdImage, BildFreigeben>;

Datei oeffnen(const QString& name, const char* modus) {
    return Datei(std::fopen(QFile::encodeName(name).constData(), modus));
}

// The name with its extension replaced; the folder keeps its case, only the file name is lowered.
QString mitEndung(const QString& datei, const QString& endung) {
    const QFileInfo info(datei);
    QString name = info.fileName().toLower();
    const qsizetype punkt = name.lastIndexOf(QLatin1Char('.'));
    if (punkt >= 0) name.truncate(punkt);
    // QFileInfo answers "." as the path of a bare name, so the folder is put in front only when
    // the caller wrote one: "Scan/Bild.BMP" with "pgz" gives "Scan/bild.pgz", and "Bild.BMP" gives
    // "bild.pgz".
    const QString ordner = datei.contains(QLatin1Char('/')) ? info.path() + QLatin1Char('/') : QString();
    return ordner + name + QLatin1Char('.') + endung;
}

// GIF holds a palette. Pictures with at most 256 colours get them exactly; the library's quantiser would
// shift even a plain white picture.
Bild palettenbild(gdImagePtr quelle) {
    const int breite = gdImageSX(quelle), hoehe = gdImageSY(quelle);
    Bild ziel(gdImageCreate(breite, hoehe));
    if (!ziel) return ziel;
    std::map<int, int> farben;
    for (int y = 0; y < hoehe; ++y) {
        for (int x = 0; x < breite; ++x) {
            // The mask drops gd's alpha bits, so that pixels differing only in transparency share
            // one palette entry.
            const int rgb = gdImageGetTrueColorPixel(quelle, x, y) & 0xffffff;
            auto it = farben.find(rgb);
            if (it == farben.end()) {
                // A 257th colour does not fit. The palette begun so far is dropped and gd
                // approximates the whole source with 256 colours, without dithering.
                if (farben.size() == 256) {
                    Bild genaehert(gdImageCreatePaletteFromTrueColor(quelle, 0, 256));
                    return genaehert;
                }
                it = farben
                         .emplace(rgb, gdImageColorAllocate(ziel.get(), (rgb >> 16) & 0xff, (rgb >> 8) & 0xff,
                                                            rgb & 0xff))
                         .first;
            }
            gdImageSetPixel(ziel.get(), x, y, it->second);
        }
    }
    return ziel;
}

}  // namespace

Result<QString> bmp_to_grafik(const QString& bitmapdatei, const QString& typ, const QString& zielname) {
    const QString art = typ.toUpper();
    if (art != "BMP" && art != "GIF" && art != "JPG" && art != "PNG" && art != "TIFF")
        return Result<QString>::fail(err::InvalidValue, "unbekannter Bildtyp " + typ.toStdString());

    Bild bild;
    {
        // The inner block closes the source before the target is opened, because both can be the
        // same file: "foto.bmp" converted to "bmp" without a target name writes "foto.bmp" again.
        Datei ein = oeffnen(bitmapdatei, "rb");
        if (!ein) return Result<QString>::fail(err::FileNotFound, bitmapdatei.toStdString());
        bild.reset(gdImageCreateFromBmp(ein.get()));
    }
    if (!bild) return Result<QString>::fail(err::Io, "kein lesbares Bitmap: " + bitmapdatei.toStdString());

    QString ziel = zielname;
    if (ziel.isEmpty()) {
        // The empty extension leaves a final dot, "foto.", which is cut off here because the type
        // is appended below with its own dot.
        ziel = mitEndung(bitmapdatei, QString());
        ziel.chop(1);
    }
    // "TIFF" yields ".TIF" and "png" yields ".png".
    ziel += QLatin1Char('.') + typ.left(3);

    Datei aus = oeffnen(ziel, "wb");
    if (!aus) return Result<QString>::fail(err::Io, ziel.toStdString());
    if (art == "BMP")
        gdImageBmp(bild.get(), aus.get(), 0);
    else if (art == "GIF") {
        // A picture that already has a palette is written directly; if no palette picture could be
        // created, gd gets the original.
        Bild palette = gdImageTrueColor(bild.get()) ? palettenbild(bild.get()) : nullptr;
        gdImageGif(palette ? palette.get() : bild.get(), aus.get());
    } else if (art == "JPG")
        gdImageJpeg(bild.get(), aus.get(), 75);
    else if (art == "PNG")
        gdImagePng(bild.get(), aus.get());
    else
        gdImageTiff(bild.get(), aus.get());
    // The error flag has to be read before fclose ends the stream. The result of fclose counts
    // too, since it writes out what is still buffered.
    const bool fehler = std::ferror(aus.get()) != 0;
    if (std::fclose(aus.release()) != 0 || fehler) return Result<QString>::fail(err::Io, ziel.toStdString());
    return ziel;
}

QString pgzName(const QString& datei) { return mitEndung(datei, QStringLiteral("pgz")); }
QString bmpName(const QString& pgzdatei) { return mitEndung(pgzdatei, QStringLiteral("bmp")); }

Result<QString> bmp_to_pgz(const QString& bitmapdatei) {
    Datei ein = oeffnen(bitmapdatei, "rb");
    if (!ein) return Result<QString>::fail(err::FileNotFound, bitmapdatei.toStdString());
    const QString ziel = pgzName(bitmapdatei);
    gzFile aus = gzopen(QFile::encodeName(ziel).constData(), "wb9");
    if (!aus) return Result<QString>::fail(err::Io, ziel.toStdString());
    char block[4096];
    bool ok = true;
    for (;;) {
        const size_t n = std::fread(block, 1, sizeof block, ein.get());
        if (n > 0 && gzwrite(aus, block, static_cast<unsigned>(n)) != static_cast<int>(n)) ok = false;
        // A short block means end of file or a read error, which ferror tells apart below. 10000
        // bytes arrive as 4096, 4096 and 1808.
        if (n < sizeof block || !ok) break;
    }
    if (std::ferror(ein.get())) ok = false;
    // gzclose writes the remaining compressed data and the trailer, so the copy is complete only
    // once it succeeds.
    if (gzclose(aus) != Z_OK) ok = false;
    if (!ok) {
        std::remove(QFile::encodeName(ziel).constData());
        return Result<QString>::fail(err::Io, ziel.toStdString());
    }
    return ziel;
}

Result<QString> pgzEntpacken(const QString& pgzdatei) {
    gzFile ein = gzopen(QFile::encodeName(pgzdatei).constData(), "rb");
    if (!ein) return Result<QString>::fail(err::FileNotFound, pgzdatei.toStdString());
    const QString ziel = bmpName(pgzdatei);
    Datei aus = oeffnen(ziel, "wb");
    if (!aus) {
        // The raw zlib handle has no owner that would close it on this early return.
        gzclose(ein);
        return Result<QString>::fail(err::Io, ziel.toStdString());
    }
    char block[4096];
    bool ok = true;
    for (;;) {
        const int n = gzread(ein, block, sizeof block);
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0) {
            // A stream cut short ends like a complete one; only the error state tells them apart.
            int fehlernummer = Z_OK;
            gzerror(ein, &fehlernummer);
            if (fehlernummer != Z_OK) ok = false;
            break;
        }
        if (std::fwrite(block, 1, static_cast<size_t>(n), aus.get()) != static_cast<size_t>(n)) {
            ok = false;
            break;
        }
    }
    gzclose(ein);
    if (std::fclose(aus.release()) != 0) ok = false;
    if (!ok) {
        // The target is closed by now, and a partly unpacked bitmap is not left behind under the
        // final name.
        std::remove(QFile::encodeName(ziel).constData());
        return Result<QString>::fail(err::Io, ziel.toStdString());
    }
    return ziel;
}

}  // namespace kalvera
