/*
 * Chooses how a short message is shown and shows it. pv_ww sends 7-bit text to an ordinary message
 * box and other text, after limiting the time and taking off a leading message code, to
 * pv_wwFormular. latin1 uses the same search for a character above 127, but as a check that
 * reports what it found. Without dialogs nothing is shown, yet latin1 still answers.
 */
#include "frame/texts/pv_ww.h"

#include "frame/context/globale.h"
#include "frame/context/nutzer.h"
#include "frame/texts/meldungstitel.h"
#include "frame/texts/texte.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

namespace {

qsizetype ersterBreiter(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i].unicode() > 127) return i;
    return -1;
}

// The leading number of a text as a number reading takes it: blanks, then digits.
int zahlAmAnfang(const QString& text) {
    // "303" gives 303, " 12" gives 12, and a text without leading digits gives 0.
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' ')) ++i;
    int n = 0;
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i)
        n = n * 10 + text[i].digitValue();
    return n;
}

// Rounds to whole milliseconds, so 0.0016 gives 2; zero and negative times give 0.
int millisekunden(double sekunden) { return sekunden <= 0 ? 0 : int(sekunden * 1000 + 0.5); }

}  // namespace

void pv_ww(globale& g, const QString& text, std::optional<double> sekunden) {
    if (!g.dialoge) return;
    double s = sekunden.value_or(0);
    if (ersterBreiter(text) < 0) {
        ui::Message m;
        m.text = text;
        m.title = QStringLiteral("PV_WW");
        m.buttons = ui::Buttons::Ok;
        m.timeoutMs = millisekunden(s);
        g.dialoge->messageBox(m);
        return;
    }
    // Longer times are cut to 10 seconds; 99 alone passes through unchanged.
    if (s > 10 && s != 99) s = 10;
    // Without a user the code length counts as 3, so marked messages are held back then too.
    const int msglen = g.nutzer ? g.nutzer->msglen : 3;
    if (text.endsWith(zeichensatz::chr(systemstern)) && msglen <= 3) return;
    const int code = zahlAmAnfang(text.left(3));
    // A code from 300 to 400 is cut off and the rest limited to 120 characters; other texts go on
    // whole.
    pv_wwFormular(g, code >= 300 && code <= 400 ? text.mid(3).left(120) : text, s);
}

void pv_wwFormular(globale& g, const QString& text, double sekunden) {
    if (!g.dialoge) return;
    QString kennzeichen = g.nutzer ? g.nutzer->kennzeichen : QString();
    kennzeichen.remove(QLatin1Char(' '));
    // Before anybody is logged on there is no mark to show: the program's name, not "():".
    const QString titel = kennzeichen.isEmpty() ? mb_titel
                                                : QStringLiteral("(") + kennzeichen + QStringLiteral("):") +
                                                      ct(g, QStringLiteral("165"));
    g.dialoge->timedMessage(titel, QStringLiteral(" ") + text.trimmed(), millisekunden(sekunden));
}

bool latin1(globale& g, const QString& text) {
    const qsizetype i = ersterBreiter(text);
    if (i < 0) return true;
    if (g.dialoge) {
        ui::Message m;
        m.text =
            QStringLiteral(">>>") + text + QStringLiteral("<<<") + chr13chr10 +
            QString::number(i + 1).rightJustified(10, QLatin1Char(' ')) + QStringLiteral(".Zeichen ist >>>") +
            QString::number(text[i].unicode()).rightJustified(10, QLatin1Char(' ')) + QStringLiteral("<<<");
        m.buttons = ui::Buttons::Ok;
        g.dialoge->messageBox(m);
    }
    return false;
}

}  // namespace kalvera
