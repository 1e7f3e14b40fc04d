/*
 * Copies the rows of a cursor into memory as display text and serves them to Qt views from there.
 * neuladen fills the column list, the record numbers and the cell texts in one pass; the other
 * methods answer from these copies, so a change in the table shows only after the next neuladen.
 * The constructor loads once by itself.
 */
#include "frame/forms/tabellenmodell.h"

#include "platform/tables/cursor.h"

namespace kalvera {

tabellenmodell::tabellenmodell(tables::Cursor& alias, QObject* parent, QStringList ohne)
    : QAbstractTableModel(parent), alias_(alias), ohne_(std::move(ohne)) {
    neuladen();
}

void tabellenmodell::neuladen() {
    beginResetModel();
    spalten_.clear();
    nummern_.clear();
    zeilen_.clear();
    for (const auto& f : alias_.fields())
        if (!ohne_.contains(QString::fromStdString(f.name), Qt::CaseInsensitive))
            spalten_ << QString::fromStdString(f.name);
    // End of file is noted separately, because there is then no current record to return to by
    // number.
    const bool amende = alias_.eof();
    const long long gemerkt = alias_.recno();
    for (auto s = alias_.top(); s.isOk() && !alias_.eof(); s = alias_.skip(1)) {
        nummern_.push_back(alias_.recno());
        QStringList z;
        for (const QString& name : spalten_) {
            // A value that cannot be read becomes an empty cell, which keeps the cells of the row
            // aligned with spalten_.
            auto v = alias_.value(name.toStdString());
            QString t = v ? QString::fromStdString(v->display()) : QString();
            while (!t.isEmpty() && t.back() == u' ') t.chop(1);
            z << t;
        }
        zeilen_.push_back(z);
    }
    if (amende) {
        // Going to the last row and one step further restores end of file.
        proceedDespite(alias_.bottom(), "navigation: the form shows the row it stands on");
        proceedDespite(alias_.skip(1), "navigation: the form shows the row it stands on");
    } else {
        proceedDespite(alias_.goTo(gemerkt), "navigation: the form shows the row it stands on");
    }
    endResetModel();
}

long long tabellenmodell::satznummer(int zeile) const {
    return zeile >= 0 && zeile < int(nummern_.size()) ? nummern_[zeile] : 0;
}

int tabellenmodell::zeilevon(long long satznummer) const {
    for (size_t i = 0; i < nummern_.size(); ++i)
        if (nummern_[i] == satznummer) return int(i);
    return -1;
}

int tabellenmodell::rowCount(const QModelIndex& parent) const {
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : int(zeilen_.size());
}

int tabellenmodell::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(spalten_.size());
}

QVariant tabellenmodell::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    return zeilen_[index.row()].value(index.column());
}

QVariant tabellenmodell::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (o == Qt::Horizontal) return spalten_.value(section);
    return QVariant::fromValue(satznummer(section));
}

}  // namespace kalvera
