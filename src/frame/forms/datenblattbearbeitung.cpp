/*
 * Shows the records of a cursor as an editable table and, in a separate dialog, one record as a
 * form. The model keeps its own copy of record numbers, cell texts and deletion marks in three
 * parallel vectors with one entry a row, filled by neuladen(); views read only this copy. Changes
 * go first to the cursor and then into the copy. The model and the record editor share the
 * conversions between field values and text. Both hold the cursor by reference, so it has to
 * outlive them.
 */
#include "frame/forms/datenblattbearbeitung.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/tables/cursor.h"
#include "platform/ui/accessible.h"

namespace kalvera {

namespace {
// Trailing blanks are cut off, leading ones stay; a field without a value gives an empty text.
QString anzeige(const tables::Cursor& c, const std::string& f) {
    auto v = c.value(f);
    QString t = v ? QString::fromStdString(v->display()) : QString();
    while (!t.isEmpty() && t.back() == u' ') t.chop(1);
    return t;
}

// A typed text as a value of the field's type.
tables::Value wertaus(const tables::FieldDef& f, const QString& text) {
    const QString t = text.trimmed();
    switch (f.type) {
        case tables::FieldType::Numeric:
        case tables::FieldType::Integer: {
            QString z = t;
            z.replace(QLatin1Char(','), QLatin1Char('.'));
            return tables::Value(z.toDouble());
        }
        case tables::FieldType::Logical:
            return tables::Value(t.compare(QLatin1String(".T."), Qt::CaseInsensitive) == 0 ||
                                 t.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0);
        default:
            return tables::Value(text.toStdString());
    }
}

// Answers nullptr for a name the cursor does not have; the callers then write nothing for it.
const tables::FieldDef* felddef(const tables::Cursor& c, const std::string& name) {
    const int i = c.fieldIndex(name);
    return i < 0 ? nullptr : &c.fields()[static_cast<size_t>(i)];
}
}  // namespace

datenblattbearbeitung::datenblattbearbeitung(tables::Cursor& alias, std::vector<std::string> spalten,
                                             QObject* parent)
    : QAbstractTableModel(parent), alias_(alias), spalten_(std::move(spalten)) {
    if (spalten_.empty())
        for (const auto& f : alias_.fields()) spalten_.push_back(f.name);
    neuladen();
}

// Walks the cursor from top to end in its current order and puts it back where it stood. The reset
// makes attached views drop their indexes and read everything again.
void datenblattbearbeitung::neuladen() {
    beginResetModel();
    nummern_.clear();
    zeilen_.clear();
    geloescht_.clear();
    const bool amende = alias_.eof();
    const long long gemerkt = alias_.recno();
    for (auto s = alias_.top(); s.isOk() && !alias_.eof(); s = alias_.skip(1)) {
        nummern_.push_back(alias_.recno());
        QStringList z;
        for (const auto& f : spalten_) z << anzeige(alias_, f);
        zeilen_.push_back(z);
        geloescht_.push_back(alias_.deleted());
    }
    // Past the end there is no record to go back to, so that position is rebuilt by stepping once
    // beyond the last record.
    if (amende) {
        (void)alias_.bottom();
        (void)alias_.skip(1);
    } else {
        (void)alias_.goTo(gemerkt);
    }
    endResetModel();
}

long long datenblattbearbeitung::satznummer(int zeile) const {
    return zeile >= 0 && zeile < int(nummern_.size()) ? nummern_[zeile] : 0;
}

int datenblattbearbeitung::zeilevon(long long satznummer) const {
    for (size_t i = 0; i < nummern_.size(); ++i)
        if (nummern_[i] == satznummer) return int(i);
    return -1;
}

int datenblattbearbeitung::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(zeilen_.size());
}

// The extra column 0 holds the deletion mark, so the field at place k of spalten_ stands in column
// k + 1.
int datenblattbearbeitung::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(spalten_.size()) + 1;
}

QVariant datenblattbearbeitung::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (index.column() == 0)
        return role == Qt::CheckStateRole ? QVariant(geloescht_[index.row()] ? Qt::Checked : Qt::Unchecked)
                                          : QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    return zeilen_[index.row()].value(index.column() - 1);
}

QVariant datenblattbearbeitung::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Rows are labelled with record numbers, which need not run in sequence under an order or
    // filter.
    if (o == Qt::Vertical) return QVariant::fromValue(satznummer(section));
    if (section == 0) return QString();
    QString n = QString::fromStdString(spalten_[static_cast<size_t>(section - 1)]);
    return n.left(1).toUpper() + n.mid(1);
}

Qt::ItemFlags datenblattbearbeitung::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    if (index.column() == 0) return Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

// Moves the cursor to the row's record, writes there and returns to the record that was current
// before. The copy changes only after a successful write; when the write fails it stays, fehler_
// takes the message and false tells the view.
bool datenblattbearbeitung::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid()) return false;
    fehler_.clear();
    const long long gemerkt = alias_.recno();
    Status s = alias_.goTo(nummern_[index.row()]);
    if (s && index.column() == 0 && role == Qt::CheckStateRole) {
        const bool markieren = value.toInt() == Qt::Checked;
        s = markieren ? alias_.deleteRecord() : alias_.recall();
        if (s) geloescht_[index.row()] = markieren;
    } else if (s && index.column() > 0 && role == Qt::EditRole) {
        const std::string& f = spalten_[static_cast<size_t>(index.column() - 1)];
        if (const tables::FieldDef* d = felddef(alias_, f))
            s = alias_.replace(f, wertaus(*d, value.toString()));
        // Read back from the cursor, so the cell shows the stored value and not the typed text.
        if (s) zeilen_[index.row()][index.column() - 1] = anzeige(alias_, f);
    } else if (s) {
        return false;
    }
    if (gemerkt > 0) (void)alias_.goTo(gemerkt);
    if (!s) {
        fehler_ = QString::fromStdString(s.message);
        return false;
    }
    emit dataChanged(index, index);
    return true;
}

datenblattdialog::datenblattdialog(tables::Cursor& alias, const QString& titel, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(titel);
    ui::nameControl(this, QString::fromStdString(alias.alias()));
    auto* l = new QVBoxLayout(this);
    ansicht_ = ui::named(new QTableView(this), QStringLiteral("Datenblatt"));
    // The empty list makes the model show all fields of the alias.
    modell_ = new datenblattbearbeitung(alias, {}, this);
    ansicht_->setModel(modell_);
    ansicht_->horizontalHeader()->setStretchLastSection(true);
    l->addWidget(ansicht_);
    resize(640, 480);
}

satzeditor::satzeditor(tables::Cursor& alias, const std::set<std::string>& ausgelassen, QWidget* parent)
    : QDialog(parent), alias_(alias) {
    setWindowTitle(QString::fromStdString(alias.alias()));
    auto* l = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    for (const auto& f : alias_.fields()) {
        if (ausgelassen.count(f.name)) continue;
        auto* e = ui::named(new QLineEdit(this), QString::fromStdString(f.name));
        e->setText(anzeige(alias_, f.name));
        if (f.width > 0 && f.type == tables::FieldType::Character) e->setMaxLength(f.width);
        form->addRow(QString::fromStdString(f.name), e);
        felder_.emplace_back(f.name, e);
    }
    l->addLayout(form);
    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The buttons only end the dialog with a result; uebernehmen() does the writing.
    connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
    l->addWidget(knoepfe);
}

QLineEdit* satzeditor::feld(const std::string& name) const {
    for (const auto& [n, e] : felder_)
        if (n == name) return e;
    return nullptr;
}

// Writes to the cursor's current record, so the cursor must still stand on the record whose values
// the constructor loaded.
QString satzeditor::uebernehmen() {
    std::vector<std::pair<std::string, tables::Value>> werte;
    for (const auto& [n, e] : felder_) {
        // setText clears this flag and typing sets it, so only fields the user touched are
        // written.
        if (!e->isModified()) continue;
        if (const tables::FieldDef* d = felddef(alias_, n)) werte.emplace_back(n, wertaus(*d, e->text()));
    }
    if (werte.empty()) return {};
    Status s = alias_.replace(werte);
    return s ? QString() : QString::fromStdString(s.message);
}

}  // namespace kalvera
