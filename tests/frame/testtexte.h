#pragma once
// Text tables held in memory for the frame's tests.

#include <QMap>

#include "frame/texts/textquelle.h"

namespace kalvera::test {

class testtexte : public textquelle {
  public:
    void ct(const QString& nummer, const QString& deu, const QString& eng) {
        ct_[nummer] = {nummer, deu, eng};
    }
    void tt(const QString& key, const QString& deu, const QString& eng) { tt_[key] = {key, deu, eng}; }
    // `breite`: the width of the field fehler, to which the stored key is padded.
    void me(const QString& key, const QString& deu, const QString& eng, bool zoz = false, int breite = 10) {
        me_[key.toUpper()] = {key.leftJustified(breite, QLatin1Char(' ')), deu, eng, zoz};
    }
    void kaputt(int nummer) { fehler_ = nummer; }  // every look-up fails with this error until 0

    Result<std::optional<textzeile>> suchen(globale&, texttabelle t, const QString& k) override {
        ++abfragen;
        if (fehler_) return Result<std::optional<textzeile>>::fail(fehler_, "Tabelle nicht lesbar");
        const auto& m = t == texttabelle::pv_ct ? ct_ : t == texttabelle::pv_tt ? tt_ : me_;
        auto it = m.find(k);
        if (it == m.end()) return std::optional<textzeile>();
        return std::optional<textzeile>(*it);
    }

    int abfragen = 0;

  private:
    QMap<QString, textzeile> ct_, tt_, me_;
    int fehler_ = 0;
};

}  // namespace kalvera::test
