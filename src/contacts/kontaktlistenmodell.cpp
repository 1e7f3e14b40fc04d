/*
 * Serves the rows of a cursor to a Qt view as an editable table while holding just a block of them
 * in memory. neuladen() counts the rows and empties the block; after that data(), satznummer() and
 * setData() go through fensterauf(), which reads another block when the wanted row lies outside
 * the present one. Rows 0 to anzahl_ - 1 are the stored ones, and the buffered new rows of neue_
 * follow them. Reads that move the shared cursor run under a zeigerhalter, which puts it back when
 * its scope ends.
 */
#include "contacts/kontaktlistenmodell.h"

#include <QDate>
#include <algorithm>

#include "contacts/kontaktliste.h"
#include "frame/services/tabellenwerte.h"
#include "platform/tables/cursor.h"

namespace kalvera {

namespace {

// A negative index is caught before the cast, which would turn it into a huge size_t. setData()
// refuses the edit on a null result.
const tables::FieldDef* felddef(const tables::Cursor& c, const char* name) {
    const int i = c.fieldIndex(name);
    return i < 0 ? nullptr : &c.fields()[static_cast<size_t>(i)];
}

// The typed text as a value of the field; nothing when it does not fit the field's type.
std::optional<tables::Value> eingabewert(const tables::FieldDef& f, const QString& text) {
    using tables::FieldType;
    switch (f.type) {
        case FieldType::Character:
            return wert(text);
        case FieldType::Memo:
            return tables::Value::memo(text.toStdString());
        case FieldType::Numeric:
        case FieldType::Integer: {
            QString t = text.trimmed();
            // German notation: the grouping dots go first, then the comma becomes the decimal
            // point, so "1.234,5" turns into "1234.5". In the other order the new decimal point
            // would be removed as well.
            t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
            if (t.isEmpty()) return tables::Value(0.0);
            bool ok = false;
            const double v = t.toDouble(&ok);
            if (!ok) return std::nullopt;
            // The cast cuts the fraction off: "2,7" typed into an integer field gives 2.
            return f.type == FieldType::Integer ? tables::Value(static_cast<long long>(v)) : tables::Value(v);
        }
        case FieldType::Date: {
            const QString t = text.trimmed();
            if (t.isEmpty()) return wert(QDate());
            QDate d = QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
            if (!d.isValid()) d = QDate::fromString(t, QStringLiteral("dd.MM.yy"));
            if (!d.isValid()) return std::nullopt;
            return wert(d);
        }
        // For other field types there is no value, so setData() returns false and the cell stays
        // as it was.
        default:
            return std::nullopt;
    }
}

}  // namespace

kontaktlistenmodell::kontaktlistenmodell(tables::Cursor& kontakte, QObject* parent)
    : kontaktlistenmodell(kontakte, listenspalten(), false, parent) {}

// The cursor is kept by reference and must outlive the model. No rows are shown until neuladen()
// has run, because anzahl_ starts at 0.
kontaktlistenmodell::kontaktlistenmodell(tables::Cursor& c, std::vector<listenspalte> spalten, bool nurlesen,
                                         QObject* parent)
    : QAbstractTableModel(parent), k_(c), spalten_(std::move(spalten)), nurlesen_(nurlesen) {}

namespace {

// Keeps the alias's record pointer through a read of other rows and puts it back afterwards.
class zeigerhalter {
  public:
    // At the end of the table there is no record to remember; eof_ then decides how the destructor
    // restores the pointer, and satz_ is not used.
    explicit zeigerhalter(tables::Cursor& k) : k_(k), eof_(k.eof()), satz_(k.eof() ? 0 : k.recno()) {}
    ~zeigerhalter() {
        // the list's own rows are read; a pointer that cannot go back stays where the read left it
        if (!eof_) {
            proceedDespite(k_.goTo(satz_), "the former row may be gone; the list shows what is there");
        } else if (k_.bottom() && !k_.eof()) {
            // Reached only when bottom() found a row. Without rows the pointer is at the end
            // already and no step is needed.
            proceedDespite(k_.skip(1), "past the last row is where the pointer was");
        }
    }
    // A copy would restore the pointer a second time, at the end of its own scope.
    zeigerhalter(const zeigerhalter&) = delete;
    zeigerhalter& operator=(const zeigerhalter&) = delete;

  private:
    tables::Cursor& k_;
    bool eof_;
    std::int64_t satz_;
};

}  // namespace

void kontaktlistenmodell::neuladen() {
    beginResetModel();
    nummern_.clear();
    werte_.clear();
    erste_ = 0;
    auto n = k_.count();
    // A failed count is shown as an empty list.
    anzahl_ = n ? static_cast<int>(*n) : 0;
    if (!neue_.empty()) {
        zeigerhalter halter(k_);
        // goTo() serves as the test whether the buffer still holds a new row. The holder's block
        // closes before endResetModel(), so the pointer is back before the views ask for cells
        // again.
        std::erase_if(neue_, [this](std::int64_t satz) { return !k_.goTo(satz).isOk(); });
    }
    endResetModel();
}

void kontaktlistenmodell::neuezeile(std::int64_t satznr) {
    // Only negative numbers, those of rows still in the buffer, are added, and each once. The list
    // is reloaded either way.
    if (satznr < 0 && std::find(neue_.begin(), neue_.end(), satznr) == neue_.end()) neue_.push_back(satznr);
    neuladen();
}

bool kontaktlistenmodell::fensterauf(int zeile) const {
    // Buffered new rows start at anzahl_ and are refused here too; they are reached through neue_
    // and their record number.
    if (zeile < 0 || zeile >= anzahl_) return false;
    const int n = static_cast<int>(nummern_.size());
    if (zeile >= erste_ && zeile < erste_ + n) return true;
    zeigerhalter halter(k_);
    // The window starts a little before the row wanted, so that scrolling back a few rows needs no read; it
    // is reached from the nearer end of the order, or on from the window before when it follows it.
    int anfang = std::max(0, std::min(zeile - fenstergroesse / 4, anzahl_ - fenstergroesse));
    // With 1000 rows, row 500 gives the start 484, reached by top() and skip(484). Row 990 gives
    // min(974, 936) = 936, reached by bottom() and skip(-63). A list of up to 64 rows starts at 0.
    Status s = Status::ok();
    // Scrolling down by one block: with rows 0 to 63 held, row 64 is read on from the last known
    // record, without counting from either end.
    if (n > 0 && zeile == erste_ + n) {
        anfang = zeile;
        s = k_.goTo(nummern_.back());
        if (s) s = k_.skip(1);
    } else if (anfang <= anzahl_ / 2) {
        s = k_.top();
        if (s && anfang > 0) s = k_.skip(anfang);
    } else {
        s = k_.bottom();
        if (s && anzahl_ - 1 - anfang > 0) s = k_.skip(-(anzahl_ - 1 - anfang));
    }
    if (!s) return false;
    const auto& spalten = spalten_;
    // The block is built aside and moved in only when at least one row was read, so until then
    // erste_, nummern_ and werte_ keep describing the old block together.
    std::vector<std::int64_t> nummern;
    std::vector<std::vector<tables::Value>> werte;
    for (int i = 0; s && i < fenstergroesse && !k_.eof(); ++i) {
        nummern.push_back(k_.recno());
        std::vector<tables::Value> z;
        z.reserve(spalten.size());
        for (const auto& sp : spalten) z.push_back(feld(k_, sp.feld));
        werte.push_back(std::move(z));
        s = k_.skip(1);
    }
    if (nummern.empty()) return false;
    erste_ = anfang;
    nummern_ = std::move(nummern);
    werte_ = std::move(werte);
    // The read may have ended before the wanted row, through an error or because there are fewer
    // rows than counted.
    return zeile >= erste_ && zeile < erste_ + static_cast<int>(nummern_.size());
}

std::int64_t kontaktlistenmodell::satznummer(int zeile) const {
    // With 100 stored rows, row 102 is neue_[2].
    if (zeile >= anzahl_ && zeile < rowCount()) return neue_[static_cast<size_t>(zeile - anzahl_)];
    return fensterauf(zeile) ? nummern_[static_cast<size_t>(zeile - erste_)] : 0;
}

int kontaktlistenmodell::zeilevon(std::int64_t satznr) const {
    for (size_t i = 0; i < neue_.size(); ++i)
        if (neue_[i] == satznr) return anzahl_ + static_cast<int>(i);
    for (size_t i = 0; i < nummern_.size(); ++i)
        if (nummern_[i] == satznr) return erste_ + static_cast<int>(i);
    // Elsewhere: its place in the order is the number of visible rows before it.
    zeigerhalter halter(k_);
    // The cheap places, new rows and the present block, have been searched by now. Here the row is
    // computed and then confirmed: the block is loaded around it, and the record found there must
    // carry the number asked for, otherwise the result is -1.
    if (!k_.goTo(satznr)) return -1;
    auto vor = k_.rowsBefore(anzahl_);
    if (!vor || *vor >= anzahl_) return -1;
    const int zeile = static_cast<int>(*vor);
    return fensterauf(zeile) && nummern_[static_cast<size_t>(zeile - erste_)] == satznr ? zeile : -1;
}

int kontaktlistenmodell::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : anzahl_ + static_cast<int>(neue_.size());
}

int kontaktlistenmodell::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(spalten_.size());
}

QVariant kontaktlistenmodell::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    // Declared outside the branch because the reference v below may refer to it until the end of
    // the function.
    tables::Value neu;
    if (index.row() >= anzahl_) {
        // a new row is read from the buffer each time: there are few of them
        zeigerhalter halter(k_);
        if (!k_.goTo(satznummer(index.row()))) return {};
        neu = feld(k_, spalten_[static_cast<size_t>(index.column())].feld);
    } else if (!fensterauf(index.row())) {
        return {};
    }
    const tables::Value& v =
        index.row() >= anzahl_
            ? neu
            : werte_[static_cast<size_t>(index.row() - erste_)][static_cast<size_t>(index.column())];
    // The editor gets the date with a four-digit year, the first pattern that eingabewert() tries,
    // so an unchanged cell parses back to the same date.
    if (v.type() == tables::ValueType::Date && role == Qt::EditRole) {
        const tables::Date d = v.asDate();
        return QDate(d.year, d.month, d.day).toString(QStringLiteral("dd.MM.yyyy"));
    }
    return QString::fromStdString(v.isText() ? v.trimmed() : v.display());
}

bool kontaktlistenmodell::setData(const QModelIndex& index, const QVariant& value, int role) {
    // The flags are tested here as well, so a write from code is refused for protected columns
    // just like typing.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    const listenspalte& sp = spalten_[static_cast<size_t>(index.column())];
    const tables::FieldDef* f = felddef(k_, sp.feld);
    if (!f) return false;
    const auto v = eingabewert(*f, value.toString());
    if (!v) return false;
    const std::int64_t satz = satznummer(index.row());
    if (satz == 0) return false;
    Status s = Status::ok();
    {
        zeigerhalter halter(k_);
        s = k_.goTo(satz);
        if (s) s = k_.replace(sp.feld, *v);
        // Should fensterauf() have to read, its own holder returns the cursor to this record, so
        // value() below still reads the edited row. The cell takes the value as the table holds it
        // after the replace, which may differ from the typed one. New rows are skipped, since
        // data() reads them from the buffer.
        if (s && fensterauf(index.row())) {
            auto gespeichert = k_.value(sp.feld);
            werte_[static_cast<size_t>(index.row() - erste_)][static_cast<size_t>(index.column())] =
                gespeichert ? *gespeichert : *v;
        }
    }
    // Sent after the block above has closed, so that slots find the cursor on its former record.
    if (s) emit dataChanged(index, index);
    return s.isOk();
}

Qt::ItemFlags kontaktlistenmodell::flags(const QModelIndex& index) const {
    Qt::ItemFlags fl = QAbstractTableModel::flags(index);
    if (index.isValid() && !nurlesen_ && !spalten_[static_cast<size_t>(index.column())].schreibgeschuetzt)
        fl |= Qt::ItemIsEditable;
    return fl;
}

QVariant kontaktlistenmodell::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, o, role);
    return spalten_[static_cast<size_t>(section)].kopf;
}

}  // namespace kalvera
