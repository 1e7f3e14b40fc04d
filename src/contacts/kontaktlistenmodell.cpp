#include "contacts/kontaktlistenmodell.h"

#include <QDate>

#include "contacts/kontaktliste.h"
#include "frame/services/eingabewert.h"
#include "frame/services/tabellenwerte.h"
#include "platform/tables/cursor.h"
#include "platform/tables/fieldvalue.h"
#include "platform/tables/workspace.h"

namespace kalvera {

namespace {

const tables::FieldDef* felddef(const tables::Cursor& c, const char* name) {
    const int i = c.fieldIndex(name);
    return i < 0 ? nullptr : &c.fields()[static_cast<size_t>(i)];
}

}  // namespace

kontaktlistenmodell::kontaktlistenmodell(tables::Cursor& kontakte, QObject* parent)
    : QAbstractTableModel(parent), k_(kontakte) {}

Status kontaktlistenmodell::neuladen() {
    beginResetModel();
    nummern_.clear();
    werte_.clear();
    const std::int64_t merken = k_.eof() ? 0 : k_.recno();
    const auto& spalten = listenspalten();
    Status s = k_.top();
    while (s && !k_.eof()) {
        nummern_.push_back(k_.recno());
        std::vector<tables::Value> zeile;
        zeile.reserve(spalten.size());
        for (const auto& sp : spalten) zeile.push_back(feld(k_, sp.feld));
        werte_.push_back(std::move(zeile));
        s = k_.skip(1);
    }
    if (merken != 0) {
        if (Status zurueck = k_.goTo(merken); s && !zurueck) s = zurueck;
    }
    endResetModel();
    return s;
}

std::int64_t kontaktlistenmodell::satznummer(int zeile) const {
    return zeile >= 0 && zeile < rowCount() ? nummern_[static_cast<size_t>(zeile)] : 0;
}

int kontaktlistenmodell::zeilevon(std::int64_t satznr) const {
    for (size_t i = 0; i < nummern_.size(); ++i)
        if (nummern_[i] == satznr) return static_cast<int>(i);
    return -1;
}

int kontaktlistenmodell::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(nummern_.size());
}

int kontaktlistenmodell::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(listenspalten().size());
}

QVariant kontaktlistenmodell::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    const tables::Value& v = werte_[static_cast<size_t>(index.row())][static_cast<size_t>(index.column())];
    if (v.type() == tables::ValueType::Date && role == Qt::EditRole) {
        const tables::Date d = v.asDate();
        return QDate(d.year, d.month, d.day).toString(QStringLiteral("dd.MM.yyyy"));
    }
    return QString::fromStdString(v.isText() ? v.trimmed() : v.display());
}

bool kontaktlistenmodell::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    const listenspalte& sp = listenspalten()[static_cast<size_t>(index.column())];
    const tables::FieldDef* f = felddef(k_, sp.feld);
    if (!f) return false;
    const tables::ValueType typ =
        f->type == tables::FieldType::Memo ? tables::ValueType::Memo : tables::blankValue(*f).type();
    const auto v =
        eingabewert(typ, value.toString(), k_.workspace().settings().formats, QDate::currentDate().year());
    if (!v) return false;
    const std::int64_t merken = k_.eof() ? 0 : k_.recno();
    Status s = k_.goTo(satznummer(index.row()));
    if (s) s = k_.replace(sp.feld, *v);
    if (s) {
        auto gespeichert = k_.value(sp.feld);
        werte_[static_cast<size_t>(index.row())][static_cast<size_t>(index.column())] =
            gespeichert ? *gespeichert : *v;
    }
    if (merken != 0)
        proceedDespite(k_.goTo(merken), "the list's own row stays current when the former one is gone");
    if (s) emit dataChanged(index, index);
    return s.isOk();
}

Qt::ItemFlags kontaktlistenmodell::flags(const QModelIndex& index) const {
    Qt::ItemFlags fl = QAbstractTableModel::flags(index);
    if (index.isValid() && !listenspalten()[static_cast<size_t>(index.column())].schreibgeschuetzt)
        fl |= Qt::ItemIsEditable;
    return fl;
}

QVariant kontaktlistenmodell::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, o, role);
    return listenspalten()[static_cast<size_t>(section)].kopf;
}

}  // namespace kalvera
