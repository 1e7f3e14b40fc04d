#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle("Kalvera");
    auto* l = new QLabel("Kalvera wird aufgebaut.");
    l->setAlignment(Qt::AlignCenter);
    w.setCentralWidget(l);
    w.resize(800, 600);
    w.show();
    return app.exec();
}
