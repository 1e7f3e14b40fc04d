#include "contacts/positionsmodell.h"

namespace kalvera {

QString betragstext(double betrag) {
    return QString::number(betrag, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

void positionsmodell::setZeilen(std::vector<positionszeile> zeilen) {
    beginResetModel();
    zeilen_ = std::move(zeilen);
    endResetModel();
}

int positionsmodell::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(zeilen_.size());
}

int positionsmodell::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : spaltenzahl;
}

QVariant positionsmodell::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const positionszeile& z = zeilen_[static_cast<size_t>(index.row())];
    if (role == Qt::TextAlignmentRole && index.column() != postext && index.column() != ckey)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    switch (index.column()) {
        case pos:
            return z.pos;
        case ckey:
            return z.ckey;
        case postext:
            return z.postext;
        case anz:
            return z.anz;
        case pkt:
            return role == Qt::EditRole ? QVariant(z.pkt) : QVariant(QString::number(z.pkt, 'f', 0));
        case betrag:
            return role == Qt::EditRole ? QVariant(z.betrag) : QVariant(betragstext(z.betrag));
        case ergebnis1:
            return role == Qt::EditRole ? QVariant(z.ergebnis1) : QVariant(betragstext(z.ergebnis1));
    }
    return {};
}

bool positionsmodell::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount()) return false;
    positionszeile& z = zeilen_[static_cast<size_t>(index.row())];
    if (index.column() == postext) {
        z.postext = value.toString();
    } else if (index.column() == anz) {
        bool ok = false;
        const int n = value.toString().trimmed().toInt(&ok);
        if (!ok || n < 0 || n > 99) return false;  // the field holds two digits
        z.anz = n;
    } else {
        return false;
    }
    emit dataChanged(index, index);
    if (beiaenderung) beiaenderung(z, index.column());
    return true;
}

Qt::ItemFlags positionsmodell::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == postext || index.column() == anz) f |= Qt::ItemIsEditable;
    return f;
}

QVariant positionsmodell::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, o, role);
    static const char* koepfe[] = {"Pos", "Ckey", "Postext", "Anz.", "Punkte", "Betrag", "Ergebnis1"};
    return section >= 0 && section < spaltenzahl ? QString::fromUtf8(koepfe[section]) : QVariant();
}

}  // namespace kalvera
