#pragma once
// The unit catalogue: the rows of the unit tables qd (units), qdp (prefixed units), qg (quantity names)
// and qc (system constants) held in memory with the keys by which the engine looks them up, so that a
// unit text is parsed and applied without a table read. Texts are in the calculator font (one byte per
// character). The catalogue is built once from the tables and replaced as a whole after a rebuild.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kalvera {

inline constexpr int dimensionszahl = 13;
// Width of the field einheit of qdp: a longer prefixed symbol is reported, never cut.
inline constexpr int einheitbreite = 13;
// Width of the field qdim of qd; the symbol list vz_qdim pads each symbol to it.
inline constexpr int qdimbreite = 10;

// The prefix flags of qd in field order x1, x_1, x2, x_2, x3, x_3, x6, x_6 ... x24, x_24.
inline constexpr int praefixzahl = 20;
extern const std::array<const char*, praefixzahl> praefixfelder;
// The power of each flag, in the same order.
extern const std::array<int, praefixzahl> praefixpotenzen;
// Index of the flag of a power; -1 when there is none.
int praefixindex(int potenz);

struct qd_zeile {
    std::int64_t satznr = 0;  // record number in qd
    std::string qdim, qdimbez, qdbpl, qdimbezeng, qdbpleng;
    double glzahl = 1, iglzahl = 0;  // one unit is (glzahl + i iglzahl) 10^glexpz base units
    std::int64_t glexpz = 0;
    double offset = 0;  // value in base units = value * scale + offset
    std::array<std::int64_t, dimensionszahl> pz{};
    std::array<std::int64_t, dimensionszahl> pn{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    std::array<bool, praefixzahl> x{};
    bool binpraefix = false;
    int qdgenau = 0;
    bool qdim_gdp = false;  // display unit of its dimension code
    std::string gdp, vz_qdim, wiki_deu, wiki_eng;

    bool erlaubt(int potenz) const;
    // A scale that is 0 or not finite cannot be applied (its reciprocal would be infinite).
    bool skala_gueltig() const;
};

struct qdp_zeile {
    std::string einheit, qdimbez, qdbpl, qdimbezeng, qdbpleng;
    std::int64_t qd_satznr = 0;
    std::int64_t qd_x = 0;
    std::int64_t pzbit = 0, pnbit = 1;
    bool mehrfach = false;
};

struct qg_zeile {
    std::string gdp, dim, grobez, grobezeng, wiki_deu, wiki_eng;
};

struct qc_zeile {
    std::int64_t satznr = 0;
    std::string con, conbez, conbezeng, conbezfra, conbezita, conbezspa, conrtf, bezrtf;
    double glzahl = 0, iglzahl = 0;
    std::int64_t glexpz = 0, glexpn = 1;
    double glzahl2 = 0;
    std::int64_t glexpz2 = 0, glexpn2 = 1;
    std::string dim;
    bool pvsystem = true;
    std::string pvtyp, pvstr, wiki_deu, wiki_eng;

    // Imaginary part 0 and a value of 0 or a second value.
    bool bereichskonstante() const { return iglzahl == 0 && (glzahl == 0 || glzahl2 != 0); }
};

// Names of the decimal and binary prefixes; language "deu" German, anything else English.
std::string vz_to_vzt(std::string_view vz, std::string_view sprache);
std::string vzbinaer_to_vzt(std::string_view vz, std::string_view sprache);

// The outcome of rebuilding qdp from qd.
struct qdp_aufbau {
    std::vector<qdp_zeile> zeilen;
    std::vector<std::string> vz_qdim;  // per qd row, in the order of qd
    std::vector<std::string> gdp;      // per qd row
    int mehrfach = 0;                  // marks set for duplicated symbols
    std::vector<std::string> zu_lang;  // prefixed symbols longer than einheitbreite, left out
};

// Appends the prefixed unit of one qd row when it is allowed; the symbol goes into the symbol list.
// False when the symbol is too long for einheit (then nothing is appended).
bool qdp_ausgabe(bool erlaubt, std::string_view vz, bool binaer, const qd_zeile& qd, std::int64_t potenz,
                 std::vector<qdp_zeile>& zeilen, std::string& liste);
// Marks every row whose symbol occurs more than once; returns the number of marks.
int qdp_mehrfach_markieren(std::vector<qdp_zeile>& zeilen);
// All prefixed units of the qd rows, their symbol lists and codes, duplicates marked.
qdp_aufbau qdp_bilden(const std::vector<qd_zeile>& qd);

// A prefixed unit with the row of its unit.
struct einheitseintrag {
    const qdp_zeile* qdp;
    const qd_zeile* qd;
};

class einheitenkatalog {
  public:
    // Builds the catalogue. A qd row whose scale cannot be applied is left out, as are the qdp rows that
    // refer to a missing row; each is described in `fehler` when given.
    static std::shared_ptr<const einheitenkatalog> bauen(std::vector<qd_zeile> qd, std::vector<qdp_zeile> qdp,
                                                         std::vector<qg_zeile> qg, std::vector<qc_zeile> qc,
                                                         std::vector<std::string>* fehler = nullptr);

    const std::vector<qd_zeile>& qd() const { return qd_; }
    const std::vector<qdp_zeile>& qdp() const { return qdp_; }
    const std::vector<qg_zeile>& qg() const { return qg_; }
    const std::vector<qc_zeile>& qc() const { return qc_; }

    // The prefixed unit of a symbol (exact, case-sensitive): of duplicates the first in symbol order.
    const einheitseintrag* einheit(std::string_view symbol) const;
    const qd_zeile* qd_satz(std::int64_t satznr) const;
    // The first qd row whose trimmed symbol equals the text.
    const qd_zeile* qd_symbol(std::string_view symbol) const;
    // The display unit of a dimension code; nullptr when the code has none.
    const qd_zeile* anzeigeeinheit(std::string_view gdp) const;
    const qg_zeile* qg_gdp(std::string_view gdp) const;
    const qg_zeile* qg_dim(std::string_view dim) const;
    int qg_anzahl(std::string_view gdp) const;
    const qc_zeile* konstante(std::string_view name) const;

  private:
    struct hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using index = std::unordered_map<std::string, std::size_t, hash, std::equal_to<>>;

    std::vector<qd_zeile> qd_;
    std::vector<qdp_zeile> qdp_;
    std::vector<einheitseintrag> eintraege_;
    std::vector<qg_zeile> qg_;
    std::vector<qc_zeile> qc_;
    index einheit_, qdsatz_, qdsymbol_, anzeige_, qggdp_, qgdim_, qc_index_;
    std::unordered_map<std::string, int, hash, std::equal_to<>> qgzahl_;
};

}  // namespace kalvera
