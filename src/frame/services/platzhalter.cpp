#include "frame/services/platzhalter.h"

#include <QFile>

#include "platform/image/bitmaps.h"

namespace kalvera {

namespace {

// An existing file is written over from its first byte, as the start has always done.
Status schreiben(const QString& name, const QByteArray& inhalt) {
    QFile f(name);
    if (!f.open(QIODevice::ReadWrite)) return Status::fail(err::Io, name.toStdString());
    if (f.write(inhalt) != inhalt.size()) return Status::fail(err::Io, name.toStdString());
    return Status::ok();
}

}  // namespace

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
