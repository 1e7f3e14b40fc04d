/*
 * Checks the three placeholder files written into a folder: the bitmap by its bytes, the GIF by
 * decoding it with GD and the HTML file by its text. Both images are expected to be a single white
 * pixel.
 */
#include "frame/services/platzhalter.h"

#include <gd.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "qstring_druck.h"

namespace kalvera {
namespace {

QByteArray lesen(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Platzhalter : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString pfad(const QString& name) const { return dir.path() + "/" + name; }
};

TEST_F(Platzhalter, PlaceholderFilesAreWritten) {
    ASSERT_TRUE(pv_leer_bmp_gif(dir.path()));
    const QByteArray bmp = lesen(pfad("pv_leer.bmp"));
    // 54 bytes of headers and one pixel row: three colour bytes, padded to four because bitmap
    // rows fill multiples of four.
    ASSERT_EQ(bmp.size(), 58);
    EXPECT_EQ(bmp.left(2), "BM");
    EXPECT_EQ(bmp.mid(54), QByteArray("\xff\xff\xff\x00", 4));

    const QByteArray gif = lesen(pfad("pv_leer.gif"));
    ASSERT_TRUE(gif.startsWith("GIF8"));
    // GD takes a non-const pointer but only reads the data. The image belongs to the caller, hence
    // gdImageDestroy below.
    gdImagePtr bild = gdImageCreateFromGifPtr(int(gif.size()), const_cast<char*>(gif.data()));
    ASSERT_NE(bild, nullptr);
    EXPECT_EQ(gdImageSX(bild), 1);
    EXPECT_EQ(gdImageSY(bild), 1);
    // GIF images have a palette, so the pixel is an index through which the colours are looked up.
    const int farbe = gdImageGetPixel(bild, 0, 0);
    EXPECT_EQ(gdImageRed(bild, farbe), 255);
    EXPECT_EQ(gdImageGreen(bild, farbe), 255);
    EXPECT_EQ(gdImageBlue(bild, farbe), 255);
    gdImageDestroy(bild);

    EXPECT_EQ(lesen(pfad("pv_leer.htm")), "HTM");
}

}  // namespace
}  // namespace kalvera
