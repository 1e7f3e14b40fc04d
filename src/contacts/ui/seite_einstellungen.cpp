#include "contacts/ui/seite_einstellungen.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>

#include "contacts/pv_run_logik.h"
#include "frame/services/tabellenwerte.h"
#include "platform/tables/cursor.h"
#include "platform/ui/accessible.h"

namespace kalvera {

seite_einstellungen::seite_einstellungen(pv_run_logik& logik, QWidget* parent)
    : QWidget(parent), logik_(logik) {
    setObjectName(QStringLiteral("Page5"));
    auto* l = new QGridLayout(this);
    auto betrag = [&](const char* feld, int stellen) {
        auto* s = ui::named(new QDoubleSpinBox(this), QString::fromLatin1(feld));
        s->setDecimals(stellen);
        s->setRange(0, 99999);
        felder_.emplace_back(s, feld);
        connect(s, &QDoubleSpinBox::valueChanged, this, [this, f = std::string(feld)](double v) {
            if (!fuellt_) logik_.parameterfeld(f, tables::Value(v));
        });
        return s;
    };
    int z = 0;
    l->addWidget(new QLabel(QStringLiteral("Abrechnungsparameter"), this), z++, 0, 1, 3);
    l->addWidget(new QLabel(QStringLiteral(" EBM"), this), z++, 0);
    l->addWidget(new QLabel(QStringLiteral("Punktbewertung :"), this), z, 0);
    l->addWidget(betrag("ct_punkt", 4), z, 1);
    l->addWidget(new QLabel(QStringLiteral("Ct/Punkt"), this), z++, 2);
    l->addWidget(new QLabel(QStringLiteral("GOÄ "), this), z++, 0);
    l->addWidget(new QLabel(QStringLiteral("§8 Wegegeld"), this), z, 0);
    l->addWidget(
        new QLabel(QStringLiteral("      Tag (8:00 bis 20:00)Uhr    Nacht(20:00 bis 08:00 Uhr)"), this), z++,
        1, 1, 2);
    const std::pair<const char*, std::pair<const char*, const char*>> baender[] = {
        {"0 bis 2 km", {"wg2tag", "wg2nacht"}},
        {"2 bis 5 km", {"wg25tag", "wg25nacht"}},
        {"5 bis 10 km", {"wg510tag", "wg510nacht"}},
        {"10 bis 25 km", {"wg1025tag", "wg1025nach"}},
    };
    for (const auto& [text, felder] : baender) {
        l->addWidget(new QLabel(QString::fromUtf8(text), this), z, 0);
        l->addWidget(betrag(felder.first, 2), z, 1);
        l->addWidget(betrag(felder.second, 2), z++, 2);
    }
    l->addWidget(new QLabel(QStringLiteral("§9 Reiseentschädigung"), this), z, 0);
    l->addWidget(betrag("wg26", 2), z, 1);
    l->addWidget(new QLabel(QStringLiteral("Euro/km"), this), z++, 2);
    l->addWidget(new QLabel(QStringLiteral("Abwesenheitsbeträge : bis 8h:"), this), z, 0);
    l->addWidget(betrag("abw_bis8", 2), z, 1);
    l->addWidget(new QLabel(QStringLiteral("gelten immer!"), this), z++, 2);
    l->addWidget(new QLabel(QStringLiteral("Abwesenheitsbeträge : über 8h:"), this), z, 0);
    l->addWidget(betrag("abw_ab8", 2), z, 1);
    l->addWidget(new QLabel(QStringLiteral("sind nicht möglich!"), this), z++, 2);
    l->setRowStretch(z, 1);
}

void seite_einstellungen::fuellen() {
    fuellt_ = true;
    tables::Cursor& p = logik_.parametertabelle();
    if (p.eof()) proceedDespite(p.top(), "without a settings row the page shows zeros");
    for (const auto& [s, f] : felder_) s->setValue(zahlvon(p, f));
    fuellt_ = false;
}

QDoubleSpinBox* seite_einstellungen::feld(const std::string& name) const {
    for (const auto& [s, f] : felder_)
        if (f == name) return s;
    return nullptr;
}

}  // namespace kalvera
