/*
 * Builds the placeholder files of the program folder. One writer takes the target name and the
 * bytes, and the first write that fails ends the run. The bitmap has to be on disk before the GIF,
 * because the conversion reads it back by its path.
 */
#include "frame/platzhalter.h"

#include <QFile>

#include "frame/bitmaps.h"

namespace kalvera {

namespace {

void le16(QByteArray& b, quint16 v) {
    b.append(char(v & 0xff));
    b.append(char(v >> 8));
}
void le32(QByteArray& b, quint32 v) {
    for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xff));
}

// An existing file is written over from its first byte, as the start has always done.
Status schreiben(const QString& name, const QByteArray& inhalt) {
    QFile f(name);
    if (!f.open(QIODevice::ReadWrite)) return Status::fail(err::Io, name.toStdString());
    if (f.write(inhalt) != inhalt.size()) return Status::fail(err::Io, name.toStdString());
    return Status::ok();
}

}  // namespace

// One white pixel at 24 bits: 14 bytes of file header, 40 of info header and 4 of pixel data give
// the size 58, and the pixels start at 14 + 40 = 54.
QByteArray leeresBitmap() {
    QByteArray b;
    b.append("BM");
    le32(b, 58);
    le32(b, 0);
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
    // A row is padded to four bytes; the explicit length keeps the closing zero byte.
    b.append("\xff\xff\xff\x00", 4);
    return b;
}

Status pv_leer_bmp_gif(const QString& programmordner) {
    const QString bmp = programmordner + "/pv_leer.bmp";
    if (Status s = schreiben(bmp, leeresBitmap()); !s) return s;
    if (auto gif = bmp_to_grafik(bmp, "gif", programmordner + "/pv_leer"); !gif) return gif.status();
    return pv_leer_htm(programmordner);
}

Status pv_leer_htm(const QString& programmordner) {
    return schreiben(programmordner + "/pv_leer.htm", "HTM");
}

}  // namespace kalvera
