/*
 * Shows the running processes in a grid and ends a chosen one on request. aktualisieren rebuilds
 * the table file, opens it in the bar's own workspace and hangs a fresh model on the grid; the
 * timer reaches it by clicking the refresh button. Selecting a row copies its process id to Text1,
 * which is where beenden reads it, so an id typed by hand works as well. taskshow finds or creates
 * the bar, fills it and starts the timer.
 */
#include "frame/forms/taskbar.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QMoveEvent>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <limits>

#include "frame/context/globale.h"
#include "frame/forms/basissteuerelemente.h"
#include "frame/forms/commandbuttonzrk.h"
#include "frame/forms/tabellenmodell.h"
#include "frame/services/tabellenwerte.h"
#include "frame/services/tasks.h"
#include "platform/os/processes.h"
#include "platform/os/processtable.h"
#include "platform/tables/workspace.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

namespace {
// The grid's headers; the table's field names follow from them in lower case.
const QStringList spaltenkoepfe{QStringLiteral("Pname"), QStringLiteral("Cpid"), QStringLiteral("Sname"),
                                QStringLiteral("Snr"), QStringLiteral("Spn")};

// Replaces the column titles by the spellings in spaltenkoepfe, matched by position, so the
// columns must come in that order. Row headers still come from the base class and show record
// numbers.
class taskmodell : public tabellenmodell {
  public:
    using tabellenmodell::tabellenmodell;
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section < spaltenkoepfe.size())
            return spaltenkoepfe.at(section);
        return tabellenmodell::headerData(section, o, role);
    }
};
}  // namespace

taskbar::taskbar(globale& g, os::Processes& prozesse, const os::ProcessTable& tabelle, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      g_(g),
      prozesse_(prozesse),
      tabelle_(tabelle),
      ws_(std::make_unique<tables::Workspace>(tables::Settings::unbuffered())) {
    setObjectName(QStringLiteral("taskbar"));
    setWindowTitle(QStringLiteral("Taskbar"));
    setAcceptDrops(true);
    Grid1 = new QTableView(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setAccessibleName(QStringLiteral("Grid1"));
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid1->setFont(QFont(QStringLiteral("Courier")));
    Command1 = new commandbuttonzrk(QStringLiteral("Command1"), QString(), this);
    Command1->setIcon(QIcon::fromTheme(QStringLiteral("view-refresh")));
    Command1->setToolTip(QStringLiteral("Aktualisieren"));
    Command1->setAccessibleName(QStringLiteral("Aktualisieren"));
    Command2 = new commandbuttonzrk(QStringLiteral("Command2"), QStringLiteral("x"), this);
    Command2->setToolTip(QStringLiteral("Verbergen und Taskbar stoppen"));
    Spinner1 = new spinnerzrk(this);
    Spinner1->setObjectName(QStringLiteral("Spinner1"));
    Spinner1->setAccessibleName(QStringLiteral("Spinner1"));
    Spinner1->setRange(1, 3600);
    Spinner1->setValue(1);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAccessibleName(QStringLiteral("Text1"));
    Command3 = new commandbuttonzrk(QStringLiteral("Command3"), QStringLiteral("kill"), this);

    auto* leiste = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{Command1, Command2, Spinner1, Text1, Command3})
        leiste->addWidget(w);
    auto* l = new QVBoxLayout(this);
    l->addLayout(leiste);
    l->addWidget(Grid1);
    resize(560, 320);

    connect(Command1, &QPushButton::clicked, this, [this] { aktualisieren(); });
    connect(Command2, &QPushButton::clicked, this, [this] {
        // Stopped before hiding, since a hidden bar would otherwise go on rebuilding the table at
        // each tick.
        Timer1->stop();
        hide();
    });
    // Seconds to milliseconds: 5 in the spinner gives 5000. The upper limit of 3600 gives 3600000,
    // which fits an int.
    connect(Spinner1, &QSpinBox::valueChanged, this, [this](int v) { Timer1->setInterval(1000 * v); });
    connect(Timer1, &QTimer::timeout, Command1, &QPushButton::click);
    connect(Command3, &QPushButton::clicked, this, [this] { beenden(); });
}

taskbar::~taskbar() {
    // The model refers to a cursor of ws_, so it goes here, before the members are destroyed, and
    // the grid lets go of it first.
    Grid1->setModel(nullptr);
    delete modell_;
}

void taskbar::aktualisieren() {
    // Detach, delete, then close: the view must not hold a deleted model, nor the model a closed
    // alias. If a later step fails, the grid stays empty and modell_ null.
    Grid1->setModel(nullptr);
    delete modell_;
    modell_ = nullptr;
    proceedDespite(ws_->close("tasks"), "the table is built anew next; an alias not open is no failure");
    if (!tasksaufbauen(g_, tabelle_)) return;
    tables::UseOptions o;
    o.alias = "tasks";
    auto c = ws_->useFile(pfad(tasksdatei(g_)), o);
    if (!c) return;
    // The field "rest" is kept out of the grid.
    modell_ = new taskmodell(**c, nullptr, {QStringLiteral("rest")});
    Grid1->setModel(modell_);
    // Connected anew on each refresh, because setModel gives the view a new selection model.
    // Column 1 is Cpid.
    connect(Grid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& jetzt) {
                if (jetzt.isValid())
                    Text1->setText(modell_->index(jetzt.row(), 1).data().toString().trimmed());
            });
}

void taskbar::meldung(const QString& text) {
    if (!g_.dialoge) return;
    ui::Message m;
    m.text = text;
    m.title = QStringLiteral("Taskbar");
    m.icon = ui::Icon::Exclamation;
    m.explains = true;
    g_.dialoge->messageBox(m);
}

bool taskbar::beenden() {
    bool zahl = false;
    const long long pid = Text1->text().trimmed().toLongLong(&zahl);
    // Refuses text that is no number, ids up to 1, the program's own process and values that the
    // cast to int below would cut off. Empty text fails the conversion and ends here too.
    if (!zahl || pid <= 1 || pid == os::ownPid() || pid > std::numeric_limits<int>::max()) {
        meldung(QStringLiteral("Der Prozess ") + Text1->text().trimmed() +
                QStringLiteral(" kann nicht beendet werden!"));
        return false;
    }
    // Without a dialog service nobody can confirm, so nothing is ended.
    if (!g_.dialoge) return false;
    ui::Message frage;
    frage.text = QStringLiteral("Prozess ") + QString::number(pid) +
                 QStringLiteral(" und alle von ihm gestarteten Prozesse beenden?");
    frage.title = QStringLiteral("Taskbar");
    frage.buttons = ui::Buttons::YesNo;
    frage.icon = ui::Icon::Question;
    // Makes the second button, No, the default, so a hasty Enter ends nothing.
    frage.defaultButton = 2;
    if (g_.dialoge->messageBox(frage) != ui::Answer::Yes) return false;
    const Status s = prozesse_.end(static_cast<int>(pid), os::Authority::UserCommand);
    if (!s) {
        meldung(QString::fromStdString(s.message));
        return false;
    }
    return true;
}

void taskbar::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    // Spontaneous moves come from the window system, as when the user drags the bar. They stop the
    // refresh until something is dropped on the bar or taskshow runs again.
    if (isVisible() && e->spontaneous()) Timer1->stop();
}

void taskbar::dragEnterEvent(QDragEnterEvent* e) { e->acceptProposedAction(); }

void taskbar::dropEvent(QDropEvent* e) {
    e->acceptProposedAction();
    Timer1->start();
}

taskbar* taskshow(globale& g, os::Processes& prozesse, const os::ProcessTable& tabelle, QWidget* fenster) {
    // The bar is recognised by its object name among the direct children of the window. Without a
    // window there is nothing to search, and each call creates a new bar.
    auto* bar = fenster ? fenster->findChild<taskbar*>(QStringLiteral("taskbar"), Qt::FindDirectChildrenOnly)
                        : nullptr;
    if (!bar) bar = new taskbar(g, prozesse, tabelle, fenster);
    bar->aktualisieren();
    // The grid has columns to size only if aktualisieren could set a model.
    if (bar->Grid1->model()) {
        bar->Grid1->horizontalHeader()->resizeSection(0, 180);
        bar->Grid1->horizontalHeader()->resizeSection(1, 70);
        bar->Grid1->horizontalHeader()->resizeSection(2, 90);
    }
    bar->Timer1->start();
    bar->show();
    return bar;
}

}  // namespace kalvera
