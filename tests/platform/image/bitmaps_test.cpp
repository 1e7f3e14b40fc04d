/*
 * Checks the conversion of a bitmap to other image types and its packing into a gzip file and
 * back. The tests write their input into a temporary directory, call the function and judge the
 * file it leaves there, by its first bytes or by comparing the whole content. Packed data is also
 * unpacked with zlib directly, so that an error made alike in packing and unpacking would still be
 * noticed. File names are checked along the way, because the functions derive the target name from
 * the source name.
 */
#include "platform/image/bitmaps.h"

#include <gd.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "qstring_druck.h"

namespace kalvera {
namespace {

// A missing file and an empty one both give an empty array, so a test that cares about the
// difference has to ask for the file's existence too.
QByteArray lesen(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The ASSERTs are possible because the function returns nothing. A failure here leaves only this
// helper; the calling test runs on.
void schreiben(const QString& name, const QByteArray& inhalt) {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(inhalt), inhalt.size());
}

// Decompresses a gzip stream with zlib's own reader, independent of the code under test.
QByteArray gunzip(const QByteArray& gz) {
    z_stream s{};
    // Adding 16 to the window size makes zlib expect a gzip header and trailer in place of its own
    // format.
    if (inflateInit2(&s, 16 + MAX_WBITS) != Z_OK) return {};
    QByteArray aus;
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gz.data()));
    s.avail_in = static_cast<uInt>(gz.size());
    char block[4096];
    int rc = Z_OK;
    // Each round yields at most 4096 bytes. inflate answers Z_OK as long as there is more to do,
    // and the end of the stream or an error ends the loop.
    while (rc == Z_OK) {
        s.next_out = reinterpret_cast<Bytef*>(block);
        s.avail_out = sizeof block;
        rc = inflate(&s, Z_NO_FLUSH);
        aus.append(block, static_cast<qsizetype>(sizeof block - s.avail_out));
    }
    inflateEnd(&s);
    // Only a stream read to its proper end counts; a cut or damaged one gives an empty array, not
    // a partial result.
    return rc == Z_STREAM_END ? aus : QByteArray();
}

class Bitmaps : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString pfad(const QString& name) const { return dir.path() + "/" + name; }
};

TEST_F(Bitmaps, ConvertsToEveryType) {
    schreiben(pfad("Bild.BMP"), leeresBitmap());
    struct Fall {
        const char* typ;
        const char* datei;
        QByteArray kennung;
    };
    // The base name is lowered, the extension follows the type as it was written ("GIF" gives
    // bild.GIF), and "tiff" is shortened to tif. An empty mark stands for the TIFF case.
    for (const Fall& f :
         {Fall{"bmp", "bild.bmp", "BM"}, Fall{"GIF", "bild.GIF", "GIF8"}, Fall{"jpg", "bild.jpg", "\xff\xd8"},
          Fall{"png", "bild.png", "\x89PNG"}, Fall{"tiff", "bild.tif", QByteArray()}}) {
        auto name = bmp_to_grafik(pfad("Bild.BMP"), f.typ);
        ASSERT_TRUE(name) << f.typ << ": " << name.status().message;
        EXPECT_EQ(*name, pfad(f.datei));
        const QByteArray kopf = lesen(*name).left(4);
        // TIFF has two valid beginnings, one for each byte order. Both contain a zero byte, so the
        // length is given; otherwise the array would end at the zero.
        if (f.kennung.isEmpty())
            EXPECT_TRUE(kopf == QByteArray("II*\0", 4) || kopf == QByteArray("MM\0*", 4)) << f.typ;
        else
            EXPECT_TRUE(kopf.startsWith(f.kennung)) << f.typ;
    }
}

TEST_F(Bitmaps, ConversionFailures) {
    schreiben(pfad("b.bmp"), leeresBitmap());
    // An unknown type is refused, and no file with that extension is left behind.
    EXPECT_EQ(bmp_to_grafik(pfad("b.bmp"), "xcf").status().number, err::InvalidValue);
    EXPECT_FALSE(QFile::exists(pfad("b.xcf")));
    EXPECT_EQ(bmp_to_grafik(pfad("fehlt.bmp"), "gif").status().number, err::FileNotFound);
    schreiben(pfad("kaputt.bmp"), "kein Bild");
    EXPECT_FALSE(bmp_to_grafik(pfad("kaputt.bmp"), "gif"));
}

TEST(BitmapNamen, ExtensionReplacedAndNameLowered) {
    EXPECT_EQ(pgzName("Ordner/Bild.BMP"), "Ordner/bild.pgz");
    // The dot belongs to the directory, so it must not be taken for the start of an extension.
    EXPECT_EQ(pgzName("Ordner.v2/bild"), "Ordner.v2/bild.pgz");
    // Only the last extension is replaced.
    EXPECT_EQ(pgzName("a.b.bmp"), "a.b.pgz");
    EXPECT_EQ(bmpName("X/Scan.PGZ"), "X/scan.bmp");
}

TEST_F(Bitmaps, GzipRoundTripGivesTheSameBytes) {
    // 12305 bytes are more than one block of 4096 and no multiple of it, so a last, partly filled
    // block is covered. The fixed seed gives the same bytes in each run.
    QByteArray inhalt(3 * 4096 + 17, '\0');
    QRandomGenerator zufall(42);
    for (char& b : inhalt) b = char(zufall.bounded(256));
    schreiben(pfad("scan.bmp"), inhalt);

    auto gz = bmp_to_pgz(pfad("scan.bmp"));
    ASSERT_TRUE(gz) << gz.status().message;
    EXPECT_EQ(*gz, pfad("scan.pgz"));
    EXPECT_EQ(gunzip(lesen(*gz)), inhalt);

    // With the source gone, the bitmap read below can only be the unpacked one.
    ASSERT_TRUE(QFile::remove(pfad("scan.bmp")));
    auto bmp = pgzEntpacken(*gz);
    ASSERT_TRUE(bmp) << bmp.status().message;
    EXPECT_EQ(lesen(*bmp), inhalt);
}

TEST_F(Bitmaps, EmptyFileRoundTrip) {
    schreiben(pfad("leer.bmp"), QByteArray());
    ASSERT_TRUE(bmp_to_pgz(pfad("leer.bmp")));
    ASSERT_TRUE(QFile::remove(pfad("leer.bmp")));
    ASSERT_TRUE(pgzEntpacken(pfad("leer.pgz")));
    // The size alone would prove nothing, since reading a missing file gives 0 bytes as well.
    EXPECT_TRUE(QFile::exists(pfad("leer.bmp")));
    EXPECT_EQ(lesen(pfad("leer.bmp")).size(), 0);
}

TEST_F(Bitmaps, DecompressionFailuresAreReported) {
    EXPECT_EQ(pgzEntpacken(pfad("fehlt.pgz")).status().number, err::FileNotFound);
    EXPECT_EQ(bmp_to_pgz(pfad("fehlt.bmp")).status().number, err::FileNotFound);

    QByteArray inhalt(20000, 'x');
    for (int i = 0; i < inhalt.size(); ++i) inhalt[i] = char(i * 7919 % 251);
    schreiben(pfad("lang.bmp"), inhalt);
    ASSERT_TRUE(bmp_to_pgz(pfad("lang.bmp")));
    const QByteArray gz = lesen(pfad("lang.pgz"));
    // Half a gzip stream starts correctly and then breaks off, so the error shows only while
    // unpacking. Even then no partial bitmap may remain.
    schreiben(pfad("kurz.pgz"), gz.left(gz.size() / 2));
    EXPECT_EQ(pgzEntpacken(pfad("kurz.pgz")).status().number, err::Io);
    EXPECT_FALSE(QFile::exists(pfad("kurz.bmp")));
}

}  // namespace
}  // namespace kalvera
