/*
 * Lets the user edit one GOÄ item on the popup's own object and then hand it on or drop it.
 * anzeigen builds posten_ from the given item and zeigen fills the fields from it; edits run the
 * other way, from a field into posten_. A change of points or euro is followed by a fresh zeigen,
 * so the converted counterpart appears at once. The flag fuellt_ keeps that refill from being
 * taken for user input. Both signals carry no data: whoever receives speichern reads the result
 * through posten().
 */
#include "contacts/ui/goaeneufenster.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "contacts/goaeauswahl.h"
#include "platform/ui/accessible.h"

namespace kalvera {

namespace {

// Fixed number of decimals with a decimal comma, whatever the locale: 10.5 with two places becomes
// "10,50".
QString zahl(double v, int stellen) {
    return QString::number(v, 'f', stellen).replace(QLatin1Char('.'), QLatin1Char(','));
}

// A number typed with a decimal comma or point, the same in every locale.
double gelesen(const QString& t) {
    // Empty or unreadable text comes back as 0, so a caller cannot tell it from a typed 0.
    QString s = t.trimmed();
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    return s.toDouble();
}

}  // namespace

goaeneufenster::goaeneufenster(QWidget* parent) : QFrame(parent) {
    ui::nameControl(this, QStringLiteral("goaeneu"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    auto* l = new QGridLayout(this);
    l->addWidget(new QLabel(QStringLiteral(" Aufnahme einer nicht verfügbaren GOÄ-Ziffer  "), this), 0, 0, 1,
                 4);
    l->addWidget(
        new QLabel(QStringLiteral("Zur Erfassung von Leistungen, die im installierten GOÄ-Verzeichnis "
                                  "nicht enthalten sind,"),
                   this),
        1, 0, 1, 4);
    l->addWidget(
        new QLabel(QStringLiteral("werden solche Leistungen mit Zugriffsschlüssel 9999 erfasst. "), this), 2,
        0, 1, 4);

    ckey_ = ui::named(new QLineEdit(this), QStringLiteral("txtCkey"));
    ckey_->setReadOnly(true);
    ckey_->setMaxLength(10);
    punkte_ = ui::named(new QDoubleSpinBox(this), QStringLiteral("Spinner1"), QStringLiteral("Punkte:"));
    punkte_->setRange(0, 99999999);
    punkte_->setDecimals(0);
    punkte_->setSingleStep(10);
    punkte_->setToolTip(QStringLiteral("Punkte "));
    euro1_ = ui::named(new QLineEdit(this), QStringLiteral("txtEuro1"), QStringLiteral("Euro(1):"));
    euro1_->setToolTip(QStringLiteral("Wert der Punkte bei Faktor =1"));
    faktor_ = ui::named(new QLineEdit(this), QStringLiteral("txtFaktor"), QStringLiteral("Faktor:"));
    gtext_ = ui::named(new QLineEdit(this), QStringLiteral("txtGtext"),
                       QStringLiteral("individueller GOÄ-Leistungstext:"));
    gtext_->setMaxLength(250);
    gtext_->setToolTip(QStringLiteral("Text für die Leistungsberechnung nach GOÄ"));
    gmem_ = ui::named(new QPlainTextEdit(this), QStringLiteral("edtGmem"));
    gmem_->setReadOnly(true);
    gmem_->setMaximumHeight(40);
    pktsatz_ = ui::named(new QLineEdit(this), QStringLiteral("txtGoepktsatz"), QStringLiteral("Ct/Punkt"));
    pktsatz_->setReadOnly(true);
    hinweis_ = ui::named(new QLabel(this), QStringLiteral("punktwerthinweis"));
    hinweis_->hide();

    // Rows 0 to 2 hold the headings. The lambda sees z by reference, so two calls without ++z in
    // between share a row, one pair in columns 0 and 1, the other in 2 and 3.
    int z = 3;
    auto zeile = [&](const QString& text, QWidget* w, int spalte) {
        l->addWidget(new QLabel(text, this), z, spalte);
        l->addWidget(w, z, spalte + 1);
    };
    zeile(QString(), ckey_, 0);
    zeile(QStringLiteral("Faktor:"), faktor_, 2);
    ++z;
    zeile(QStringLiteral("Punkte:"), punkte_, 0);
    zeile(QStringLiteral("Euro(1):"), euro1_, 2);
    ++z;
    zeile(QStringLiteral("Ct/Punkt"), pktsatz_, 0);
    l->addWidget(new QLabel(QStringLiteral("<   /  ... "), this), z, 2);
    ++z;
    l->addWidget(hinweis_, z++, 0, 1, 4);
    l->addWidget(new QLabel(QStringLiteral("individueller GOÄ-Leistungstext:"), this), z++, 0, 1, 4);
    l->addWidget(gtext_, z++, 0, 1, 4);
    l->addWidget(gmem_, z++, 0, 1, 4);
    auto* ok = ui::named(new QPushButton(QStringLiteral("speichern && übernehmen"), this),
                         QStringLiteral("Command1"), QStringLiteral("speichern & übernehmen"));
    auto* ab = ui::named(new QPushButton(QStringLiteral("Abbrechen"), this), QStringLiteral("Command3"),
                         QStringLiteral("Abbrechen"));
    ab->setToolTip(QStringLiteral("Auswahl nicht übernehmen"));
    l->addWidget(ok, z, 0, 1, 2);
    l->addWidget(ab, z, 2, 1, 2);

    // valueChanged also fires when zeigen sets the value, hence the test of fuellt_. Before the
    // first anzeigen there is no item, and the input goes nowhere.
    connect(punkte_, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (fuellt_ || !posten_) return;
        posten_->setPunkte(v);
        zeigen();
    });
    connect(euro1_, &QLineEdit::editingFinished, this, [this] {
        if (fuellt_ || !posten_) return;
        posten_->setEuro(gelesen(euro1_->text()));
        zeigen();
    });
    // The multiplier goes straight into the row without a refresh, because points and euro are
    // both kept at multiplier 1.
    connect(faktor_, &QLineEdit::editingFinished, this, [this] {
        if (!fuellt_ && posten_) posten_->zeile().faktor = gelesen(faktor_->text());
    });
    // textEdited reports typing only, not setText, so this handler needs no test of fuellt_.
    connect(gtext_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (posten_) posten_->zeile().gtext = t;
    });
    connect(ok, &QPushButton::clicked, this, [this] {
        // a typed amount not yet confirmed counts
        if (posten_ && gelesen(euro1_->text()) != posten_->zeile().euro1) {
            posten_->setEuro(gelesen(euro1_->text()));
        }
        // The multiplier is read again for the same reason. This must happen before the signal, as
        // the receiver takes the item as it then stands.
        if (posten_) posten_->zeile().faktor = gelesen(faktor_->text());
        emit speichern();
    });
    connect(ab, &QPushButton::clicked, this, &goaeneufenster::abbrechen);
    hide();
}

// Defined here because unique_ptr needs the complete goaeeinzelposten to delete it, and the header
// only declares that class.
goaeneufenster::~goaeneufenster() = default;

// posten_ must be set before zeigen, which dereferences it. It is replaced at the next call and
// not cleared when the popup closes.
void goaeneufenster::anzeigen(const goaeeinzelposten& posten) {
    posten_ = std::make_unique<goaeeinzelposten>(posten);
    zeigen();
    hinweis_->setText(goaepunktwertfehlt);
    hinweis_->setVisible(!posten_->umrechnung());
    show();
    raise();
    gtext_->setFocus();
}

// Needs an item in posten_. Rewrites each field from it, so anything typed but not yet passed to
// the item is lost.
void goaeneufenster::zeigen() {
    // setValue emits valueChanged at once; without the flag its handler would write the value back
    // and call zeigen again in the middle of the filling.
    fuellt_ = true;
    const goaezeile& z = posten_->zeile();
    ckey_->setText(z.ckey);
    punkte_->setValue(z.punkte);
    euro1_->setText(zahl(z.euro1, 2));
    faktor_->setText(zahl(z.faktor, 2));
    gtext_->setText(z.gtext);
    gmem_->setPlainText(z.gmem);
    // Five decimals, since the rate per point is finer than a cent: 5.82873 is shown as "5,82873",
    // where two places would give "5,83".
    pktsatz_->setText(zahl(posten_->goepktsatz(), 5));
    fuellt_ = false;
}

}  // namespace kalvera
