/*
 * Combines a text field, a button and a month sheet in one widget that grows when the sheet opens
 * and shrinks when it closes. datum is the date the sheet shows, initdatum the one last accepted
 * from the field; after datum changes, zs_errechnen() and zsf_errechnen() must run before
 * zs_abbilden(), which draws their results. The focus drives the rest: entering the field settles
 * the type of the value, leaving it checks the text, and leaving the whole control turns the text
 * back into a date where one was given.
 */
#include "frame/forms/datumcont.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include "frame/context/globale.h"
#include "platform/ui/accessible.h"
#include "platform/uicore/clock.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

namespace {
constexpr int knopfbreite = 20;
constexpr int titelhoehe = 18;
constexpr int kopfhoehe = 16;
// Seven columns of 16 make 112, within breite 115. Field, title, weekday row and six weeks add up
// to 20 + 18 + 16 + 120 = 174, within hoehe 180.
constexpr int zellenbreite = 16;
constexpr int zellenhoehe = 20;

QString farbstil(tagesfarbe f) {
    switch (f) {
        case tagesfarbe::blau:
            return QStringLiteral("color: rgb(0,0,255);");
        case tagesfarbe::rot:
            return QStringLiteral("color: rgb(255,0,0);");
        default:
            return QStringLiteral("color: rgb(0,0,0);");
    }
}
}  // namespace

datumcont::datumcont(globale& g, QWidget* parent) : QWidget(parent), g_(g) {
    setObjectName(QStringLiteral("datumcont"));
    okpicture = style()->standardIcon(QStyle::SP_DialogApplyButton);
    normalpicture = style()->standardIcon(QStyle::SP_ArrowDown);

    cdatum_ = ui::named(new QLineEdit(this), QStringLiteral("cdatum"));
    cdatum_->installEventFilter(this);
    // textEdited reports typing only, so setValue() raises no signal; textzeigen() emits
    // textChanged itself.
    connect(cdatum_, &QLineEdit::textEdited, this, &datumcont::textChanged);

    command1_ = ui::named(new QPushButton(this), QStringLiteral("Command1"));
    command1_->setIcon(normalpicture);
    command1_->setEnabled(false);
    connect(command1_, &QPushButton::clicked, this, &datumcont::Command1Click);

    command4_ = ui::named(new QPushButton(this), QStringLiteral("Command4"));
    command4_->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    command4_->setToolTip(QStringLiteral("vorangehender Monat"));
    // Month and day buttons take no focus when clicked, so pressing one neither checks the field
    // nor counts as leaving the control.
    command4_->setFocusPolicy(Qt::NoFocus);
    connect(command4_, &QPushButton::clicked, this, &datumcont::Command4Click);

    command3_ = ui::named(new QPushButton(this), QStringLiteral("Command3"));
    command3_->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    command3_->setToolTip(QString::fromUtf8("nächster Monat"));
    command3_->setFocusPolicy(Qt::NoFocus);
    connect(command3_, &QPushButton::clicked, this, &datumcont::Command3Click);

    l1_ = ui::named(new QLabel(this), QStringLiteral("l1"));
    l1_->setAlignment(Qt::AlignCenter);

    static const char* const kopf[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    for (int s = 0; s < 7; ++s) {
        wochentage_[s] = ui::named(new QLabel(QString::fromLatin1(kopf[s]), this),
                                   QStringLiteral("Label%1").arg(s + 3), QString::fromLatin1(kopf[s]));
        wochentage_[s]->setAlignment(Qt::AlignCenter);
        for (int z = 0; z < 6; ++z) {
            auto* b = new QPushButton(this);
            ui::nameControl(b, QStringLiteral("%1.Command%2").arg(QString::fromLatin1(kopf[s])).arg(z + 1));
            b->setFocusPolicy(Qt::NoFocus);
            b->setFlat(true);
            // The loops count from 0, datumsetzen() from 1: the button Mi.Command4 has s 2 and z 3
            // and calls datumsetzen(3, 4).
            connect(b, &QPushButton::clicked, this, [this, s, z] { datumsetzen(s + 1, z + 1); });
            tage_[s][z] = b;
        }
    }
    // Watched application-wide because the focus also moves between the children; only a step from
    // inside to outside counts. neu is null when the application loses the focus, and that counts
    // as outside.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* alt, QWidget* neu) {
        if (gehoertDazu(alt) && !gehoertDazu(neu)) LostFocus();
    });
    setFocusProxy(cdatum_);
    resize(breite, tfh);
    anordnen();
}

datumcont::~datumcont() = default;

bool datumcont::gehoertDazu(const QWidget* w) const { return w && (w == this || isAncestorOf(w)); }

// While the field is being edited wert_ holds no date, so the current text is answered;
// LostFocus() puts the date back.
QVariant datumcont::value() const {
    if (wert_.typeId() == QMetaType::QDate) return wert_;
    return cdatum_->text();
}

void datumcont::setValue(const QVariant& v) {
    wert_ = v;
    if (v.typeId() == QMetaType::QDate)
        cdatum_->setText(v.toDate().isValid() ? datumstext(v.toDate()) : QString());
    else
        cdatum_->setText(v.toString());
}

void datumcont::anordnen() {
    // Closed or open downwards: field and button on top, the sheet below; open upwards: the sheet on
    // top, field and button at the bottom.
    const int feldy = oben ? hoehe - tfh : 0;
    const int blatty = oben ? 0 : tfh;
    const int b = offen ? breite : width();
    cdatum_->setGeometry(0, feldy, qMax(b - knopfbreite, 10), tfh);
    command1_->setGeometry(qMax(b - knopfbreite, 10), feldy, knopfbreite, tfh);
    command4_->setGeometry(0, blatty, knopfbreite, titelhoehe);
    l1_->setGeometry(knopfbreite, blatty, 7 * zellenbreite - 2 * knopfbreite, titelhoehe);
    command3_->setGeometry(7 * zellenbreite - knopfbreite, blatty, knopfbreite, titelhoehe);
    for (int s = 0; s < 7; ++s) {
        wochentage_[s]->setGeometry(s * zellenbreite, blatty + titelhoehe, zellenbreite, kopfhoehe);
        for (int z = 0; z < 6; ++z)
            tage_[s][z]->setGeometry(s * zellenbreite, blatty + titelhoehe + kopfhoehe + z * zellenhoehe,
                                     zellenbreite, zellenhoehe);
    }
}

void datumcont::zs_errechnen() { zs_ = tagestexte(datum.year(), datum.month()); }

void datumcont::zsf_errechnen() { zsf_ = tagesfarben(datum); }

void datumcont::zs_abbilden() {
    for (int s = 0; s < 7; ++s)
        for (int z = 0; z < 6; ++z) {
            QPushButton* b = tage_[s][z];
            b->setText(zs_[z][s]);
            b->setStyleSheet(farbstil(zsf_[z][s]));
            // A month has at least 28 days, so weeks two to four are full; only the first and the
            // last two rows can have empty cells to hide.
            if (z == 0 || z >= 4)
                b->setVisible(!zs_[z][s].isEmpty());
            else
                b->setVisible(true);
        }
    l1_->setText(monatstitel(datum));
    l1_->setStyleSheet(datum == initdatum ? QStringLiteral("color: rgb(0,0,255);")
                                          : QStringLiteral("color: rgb(0,0,0);"));
}

void datumcont::textzeigen() {
    // Four-digit years: a picked day must not be moved into another century when the field is left.
    cdatum_->setText(datumstext(datum));
    emit textChanged(cdatum_->text());
}

// The completed text is written back whether or not the date is accepted. A refusal leaves datum
// and initdatum as they were and is remembered for Command1Click().
bool datumcont::cdatumValid() {
    const datumpruefung r = datumvervollstaendigen(cdatum_->text(), g_.uhr->today().year());
    if (r.text != cdatum_->text()) cdatum_->setText(r.text);
    validFehlgeschlagen_ = !r.gueltig;
    if (!r.gueltig) {
        g_.dialoge->waitWindow(r.hinweis, 2000);
        return false;
    }
    initdatum = r.datum;
    datum = r.datum;
    zs_errechnen();
    zsf_errechnen();
    zs_abbilden();
    return true;
}

void datumcont::cdatumGotFocus() {
    // The type is settled once per stay in the control. The date branch empties wert_, so a second
    // look, when the focus returns from the button, would take the date for text.
    if (zieltyp.isEmpty()) {
        if (wert_.typeId() == QMetaType::QDate) {
            zieltyp = QStringLiteral("D");
            const QDate d = wert_.toDate();
            wert_ = QVariant();
            cdatum_->setText(d.isValid() ? datumstext(d) : QString());
        } else if (!wert_.isValid() || wert_.typeId() == QMetaType::QString) {
            zieltyp = QStringLiteral("C");
        } else {
            zieltyp = QStringLiteral("U");
            g_.dialoge->waitForKey(QStringLiteral("falscher Datentyp des Datums ENTER-"));
            return;
        }
    }
    command1_->setEnabled(true);
    if (offen) schliessen();
}

void datumcont::LostFocus() {
    if (offen) schliessen();
    command1_->setEnabled(false);
    // A text that gives no date becomes an invalid QDate, so value() still answers the date type.
    if (zieltyp == QLatin1String("D")) {
        const datumpruefung r = datumvervollstaendigen(cdatum_->text(), g_.uhr->today().year());
        wert_ = r.gueltig ? QVariant(r.datum) : QVariant(QDate());
    }
    zieltyp.clear();
}

void datumcont::Command1Click() {
    if (offen) {
        schliessen();
        return;
    }
    // The field refused its text on the way to the button: the user stays in the field.
    if (validFehlgeschlagen_) return;
    oeffnen();
}

void datumcont::datumausfeld() {
    if (datum.isValid()) return;
    const datumpruefung r = datumvervollstaendigen(cdatum_->text(), g_.uhr->today().year());
    datum = r.gueltig ? r.datum : g_.uhr->today();
}

void datumcont::oeffnen() {
    datumausfeld();
    zs_errechnen();
    zsf_errechnen();
    zs_abbilden();
    offen = true;
    command1_->setIcon(okpicture);
    const int formhoehe = window()->height();
    // Opens downwards if the sheet fits below, else upwards, else shows a message and closes
    // again. At y 300 in a form 400 high, 480 is too far down but 120 is free above, so the
    // control moves to 140; anordnen() puts the field at 160 inside it, which keeps the field at
    // 300 in the form.
    if (y() + hoehe < formhoehe) {
        oben = false;
        setGeometry(x(), y(), breite, hoehe);
    } else if (y() - hoehe < 0) {
        g_.dialoge->waitWindow(QStringLiteral("Formular ist zu klein für Kalenderblatt -> erweitern! "),
                               2000);
        offen = false;
        command1_->setIcon(normalpicture);
        resize(width(), tfh);
        anordnen();
        return;
    } else {
        oben = true;
        setGeometry(x(), y() - (hoehe - tfh), breite, hoehe);
    }
    anordnen();
    raise();
}

void datumcont::schliessen() {
    // Undoes the upward shift of hoehe - tfh = 160, which needs oben before it is cleared below.
    if (oben) move(x(), y() + (hoehe - tfh));
    resize(width(), tfh);
    offen = false;
    oben = false;
    command1_->setIcon(normalpicture);
    anordnen();
}

void datumcont::datumsetzen(int s, int z) {
    if (s >= 1 && s <= 7 && z >= 1 && z <= 6 && !zs_[z - 1][s - 1].isEmpty()) {
        datum = QDate(datum.year(), datum.month(), zs_[z - 1][s - 1].trimmed().toInt());
        zs_errechnen();
        zsf_errechnen();
        zs_abbilden();
    }
    // Reached for an empty cell too: the date then stays, the field is filled with it and the
    // sheet closes.
    textzeigen();
    cdatum_->setFocus(Qt::OtherFocusReason);
    // Gaining the focus already closes the sheet through cdatumGotFocus(); this covers a field
    // that had the focus before and gets no event.
    if (offen) schliessen();
}

void datumcont::monatzeigen(QDate tag) {
    datum = tag;
    // With 15.03. accepted, turning on to April and back gives 31.03. first, which this replaces
    // by 15.03.
    if (initdatum.isValid() && datum.year() == initdatum.year() && datum.month() == initdatum.month())
        datum = initdatum;
    zs_errechnen();
    zsf_errechnen();
    zs_abbilden();
    textzeigen();
    update();
}

void datumcont::Command3Click() {
    // a month button pressed before any date was read starts from the field's date
    datumausfeld();
    // Counting from the first keeps addMonths from cutting the day at short months: 31.01. goes to
    // 01.02.
    QDate erster(datum.year(), datum.month(), 1);
    monatzeigen(erster.addMonths(1));
}

void datumcont::Command4Click() {
    datumausfeld();
    if (datum.year() == 100 && datum.month() == 1) {
        g_.dialoge->waitWindow(QStringLiteral("hier endet der Kalender"), 1000);
        return;
    }
    monatzeigen(QDate(datum.year(), datum.month(), 1).addDays(-1));
}

bool datumcont::eventFilter(QObject* o, QEvent* e) {
    if (o == cdatum_) {
        if (e->type() == QEvent::FocusIn) {
            cdatumGotFocus();
        } else if (e->type() == QEvent::FocusOut) {
            // The focus change is still under way here, so the return to the field waits for the
            // event loop.
            if (!cdatumValid()) QTimer::singleShot(0, cdatum_, [this] { cdatum_->setFocus(); });
        }
    }
    return QWidget::eventFilter(o, e);
}

}  // namespace kalvera
