/*
 * Shows the working positions as a flat read-only table whose columns depend on the fee schedule.
 * spalten() turns a column number into a `spalte`, and both data() and headerData() go through it,
 * so a heading and its cells cannot drift apart. The rows are a copy taken over by setzen(), which
 * has to be called again after a recalculation for the grid to follow.
 */
#include "contacts/positionsmodell.h"

#include <QStringList>

namespace kalvera {

namespace {

enum spalte {
    pos,
    ckey,
    postext,
    anz,
    pkt,
    betrag,
    faktor,
    betrag2,
    auslagen,
    abzugproz,
    ergebnis1,
    ergebnis2
};

// The same column number can mean different fields: column 5 is `betrag` in both lists, but column
// 6 is `ergebnis1` for EBM and `faktor` for GOÄ.
const std::vector<spalte>& spalten(gebuehrenordnung o) {
    static const std::vector<spalte> ebm = {pos, ckey, postext, anz, pkt, betrag, ergebnis1};
    static const std::vector<spalte> goae = {pos,    ckey,    postext,  anz,       pkt,      betrag,
                                             faktor, betrag2, auslagen, abzugproz, ergebnis2};
    return o == gebuehrenordnung::ebm ? ebm : goae;
}

QString kopf(gebuehrenordnung o, spalte s) {
    const bool e = o == gebuehrenordnung::ebm;
    switch (s) {
        case pos:
            return QStringLiteral("Pos");
        case ckey:
            return QStringLiteral("Ckey");
        case postext:
            return QStringLiteral("Postext");
        case anz:
            return QStringLiteral("Anz.");
        case pkt:
            return e ? QStringLiteral("Punkte") : QStringLiteral("Pkt.");
        case betrag:
            return e ? QStringLiteral("Betrag") : QStringLiteral("Betr.1");
        case faktor:
            return QStringLiteral("Faktor");
        case betrag2:
            return QStringLiteral("Betrag");
        case auslagen:
            return QStringLiteral("Auslagen");
        case abzugproz:
            return QStringLiteral("(+/- )%");
        case ergebnis1:
            return QStringLiteral("Ergebnis1");
        case ergebnis2:
            return QStringLiteral("Ergebnis2");
    }
    return {};
}

// Fixed decimals with a comma, independent of the system's locale: 2.3 with three places gives
// "2,300".
QString zahl(double v, int stellen) {
    return QString::number(v, 'f', stellen).replace(QLatin1Char('.'), QLatin1Char(','));
}

}  // namespace

positionsmodell::positionsmodell(gebuehrenordnung ordnung, QObject* parent)
    : QAbstractTableModel(parent), ordnung_(ordnung) {}

void positionsmodell::setzen(std::vector<positionszeile> zeilen) {
    // The reset brackets the exchange, because attached views must drop their old indexes and row
    // count before they read the new rows.
    beginResetModel();
    zeilen_ = std::move(zeilen);
    endResetModel();
}

// A valid parent is a cell, and cells have no children in a flat table.
int positionsmodell::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(zeilen_.size());
}

int positionsmodell::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(spalten(ordnung_).size());
}

QVariant positionsmodell::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::TextAlignmentRole)) return {};
    const spalte s = spalten(ordnung_).at(index.column());
    // Key and text answer no alignment and so keep the view's default; the remaining columns are
    // numbers and stand right.
    if (role == Qt::TextAlignmentRole)
        return s == ckey || s == postext ? QVariant() : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    const positionszeile& z = zeilen_.at(index.row());
    switch (s) {
        case pos:
            return z.pos;
        case ckey:
            return z.ckey;
        case postext:
            return z.postext;
        case anz:
            return z.anz;
        case pkt:
            return zahl(z.pkt, 0);
        case betrag:
            return zahl(z.betrag, 2);
        case faktor:
            return zahl(z.faktor, 3);
        // This GOÄ column shows `ergebnis1`, the amount after count and multiplier, while `betrag`
        // shows the single amount under "Betr.1".
        case betrag2:
            return zahl(z.ergebnis1, 2);
        case auslagen:
            return zahl(z.auslagen, 2);
        case abzugproz:
            return zahl(z.abzugproz, 2);
        case ergebnis1:
            return zahl(z.ergebnis1, 2);
        case ergebnis2:
            return zahl(z.ergebnis2, 2);
    }
    return {};
}

QVariant positionsmodell::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole || o != Qt::Horizontal) return {};
    return kopf(ordnung_, spalten(ordnung_).at(section));
}

}  // namespace kalvera
