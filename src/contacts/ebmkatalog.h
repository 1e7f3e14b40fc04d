#pragma once
// The EBM catalogue as the picker reads it: the rows of table `ebm` in code order, with the searches of
// the picker list (first code with a prefix, nearest code at or after a typed prefix).

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace kalvera {

struct ebmzeile {
    std::int64_t satznr = 0;  // record number in `ebm`
    QString cebmkey;
    QString e_p;
    double punkte = 0;
    double euro = 0;  // 0: the amount follows from the points
    QString leistung;
    QString kbvlink;
};

class ebmkatalog {
  public:
    ebmkatalog() = default;
    // The rows in any order; they are kept in code order.
    explicit ebmkatalog(std::vector<ebmzeile> zeilen);

    const std::vector<ebmzeile>& zeilen() const { return zeilen_; }
    bool leer() const { return zeilen_.empty(); }
    int anzahl() const { return static_cast<int>(zeilen_.size()); }
    const ebmzeile& zeile(int index) const { return zeilen_.at(static_cast<size_t>(index)); }

    // Index of the first code whose first characters equal `praefix` (trailing blanks of the codes
    // ignored); nothing when there is none or the prefix is empty.
    std::optional<int> erstermitpraefix(const QString& praefix) const;
    // Index of the first code whose first characters (as many as the prefix has) are equal to the prefix
    // or greater; nothing when every code is smaller.
    std::optional<int> naechster(const QString& praefix) const;
    // The row of a code (trailing blanks ignored).
    const ebmzeile* finde(const QString& code) const;

  private:
    std::vector<ebmzeile> zeilen_;
};

}  // namespace kalvera
