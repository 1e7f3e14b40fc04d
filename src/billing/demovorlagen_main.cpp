// Writes the demo templates into a program folder: kalvera-demovorlagen <program folder>
#include <QString>
#include <cstdio>

#include "billing/demovorlagen.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <program folder>\n", argv[0]);
        return 2;
    }
    const kalvera::Status s = kalvera::demovorlagen_schreiben(QString::fromLocal8Bit(argv[1]));
    if (!s) {
        std::fprintf(stderr, "%s\n", s.message.c_str());
        return 1;
    }
    return 0;
}
