/*
 * Animates bubbles behind a form's controls. The constructor creates the shapes, sends the
 * container to the back and starts the timer; each tick then calls schritt(), which updates
 * position, size, colour and fill and asks for a repaint. The painting widgets read colour and
 * fill straight from the container's array. Container and shapes let mouse events through to the
 * form.
 */
#include "frame/forms/blasen.h"

#include <QPainter>
#include <QRandomGenerator>
#include <algorithm>

#include "platform/uicore/clock.h"

namespace kalvera {

namespace {

// A rounded shape (corner curvature 50), border width 1, transparent or filled with its border colour.
class blasenform : public QWidget {
  public:
    blasenform(QWidget* parent, const blasen::form& f) : QWidget(parent), f_(f) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(f_.randfarbe, 1));
        p.setBrush(f_.undurchsichtig ? QBrush(f_.randfarbe) : Qt::NoBrush);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.drawRoundedRect(r, r.width() / 4, r.height() / 4);
    }

  private:
    // Refers to the entry in the container's fixed array, so what schritt() changes there shows at
    // the next paint.
    const blasen::form& f_;
};

}  // namespace

blasen::blasen(QWidget* formular, ui::Clock& uhr, std::function<double()> zufall)
    : QWidget(formular), zufall_(std::move(zufall)) {
    if (!zufall_) zufall_ = [] { return QRandomGenerator::global()->generateDouble(); };
    setObjectName(QStringLiteral("blasen"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    for (size_t i = 0; i < formen_.size(); ++i) {
        formen_[i].randfarbe = QColor(0, 255, 255);
        formen_[i].shape = new blasenform(this, formen_[i]);
        formen_[i].shape->setObjectName(QStringLiteral("Shape%1").arg(i + 1));
        formen_[i].shape->setGeometry(0, 0, 1, 1);
    }
    setGeometry(0, 0, formular->width(), formular->height());
    lower();
    // The whole height takes about 30 ticks: 600 pixels give 20 a tick.
    dy = height() / 30.0;
    gestartet = true;
    timer1_ = uhr.makeTimer();
    timer1_->setHandler([this] { schritt(); });
    timer1_->setInterval(100);
    timer1_->start();
}

blasen::~blasen() = default;

void blasen::schritt() {
    if (!gestartet) return;
    for (auto& f : formen_) {
        QWidget* s = f.shape;
        const int y = s->y();
        // Near the top the bubble is filled and halves its distance each tick: with dy 20, a y of
        // 20 runs 10, 5, 2, 1, 0, and at 0 the last branch starts it anew.
        if (y > 0 && y <= dy) {
            f.undurchsichtig = true;
            if (s->width() > 1) s->resize(s->width() - 2, s->width() - 2);
            s->move(s->x(), y / 2);
        } else if (y > dy) {
            s->setGeometry(s->x(), static_cast<int>(y - dy), s->width() + 1, s->height() + 1);
            // Red grows with the rise and makes the cyan paler: at y 300 of 600 it is 100.
            const double r = std::clamp((1.0 - double(y) / height()) * 200.0, 0.0, 200.0);
            f.randfarbe = QColor(static_cast<int>(r), 255, 255);
        } else {
            const QWidget* formular = parentWidget();
            const int top = static_cast<int>(formular->height() * zufall_());
            const int left = static_cast<int>(formular->width() * zufall_());
            s->setGeometry(left, top, 1, 1);
            f.randfarbe = QColor(0, 255, 255);
            f.undurchsichtig = false;
        }
        s->update();
    }
}

}  // namespace kalvera
