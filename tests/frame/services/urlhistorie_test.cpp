// The user's address history table: created when missing, each address once, newest first.
#include "frame/services/urlhistorie.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/tables/cursor.h"
#include "platform/tables/workspace.h"

namespace kalvera {
namespace {

// Reopening with a second workspace shows that the rows reached the table and were not merely held
// in the first workspace's buffer.
TEST(Urlhistorie, KeepsEachAddressOnceNewestFirstAcrossOpenings) {
    QTemporaryDir dir;
    const QString name = dir.path() + "/urlhist_mk";
    const QDateTime t0(QDate(2024, 3, 5), QTime(8, 0));
    {
        tables::Workspace ws;  // buffered, as a form's
        auto c = urlhistorieoeffnen(ws, name);
        ASSERT_TRUE(c.isOk()) << c.status().message;
        EXPECT_TRUE(QFile::exists(name + ".dbf"));
        EXPECT_EQ(*urlhistorie(**c), QStringList());
        // The address a.example comes twice, the second time with blanks around it. The blanks are
        // dropped and the entry found again, so its time moves from 0 to 20 s and it lands between
        // c (30 s) and b (10 s).
        for (const auto& [url, sekunden] : {std::pair{"https://a.example", 0},
                                            {"https://b.example", 10},
                                            {" https://a.example ", 20},
                                            {"https://c.example", 30}})
            ASSERT_TRUE(urlhistorieeintragen(**c, QString::fromLatin1(url), t0.addSecs(sekunden)).isOk());
        // an address the field would cut is not kept
        ASSERT_TRUE(
            urlhistorieeintragen(**c, "https://x.example/" + QString(300, 'x'), t0.addSecs(40)).isOk());
        // An empty address reports success yet adds no row, just like the overlong one.
        ASSERT_TRUE(urlhistorieeintragen(**c, QString(), t0.addSecs(50)).isOk());
    }
    tables::Workspace ws;
    auto c = urlhistorieoeffnen(ws, name);
    ASSERT_TRUE(c.isOk());
    EXPECT_EQ(*urlhistorie(**c),
              QStringList({"https://c.example", "https://a.example", "https://b.example"}));
    // Six calls leave three rows, so the repeated address took no second one.
    auto n = (*c)->recCount();
    EXPECT_EQ(*n, 3);
}

}  // namespace
}  // namespace kalvera
