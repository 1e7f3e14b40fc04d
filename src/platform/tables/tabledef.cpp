/*
 * Looks up fields, index tags and search tags by name without regard to case, and checks which
 * names are allowed.
 */
#include "platform/tables/tabledef.h"

#include <strings.h>

namespace kalvera::tables {

namespace {
bool sameName(std::string_view a, std::string_view b) {
    // Equal sizes are checked first because strncasecmp gets only one length for both views.
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}
}  // namespace

const FieldDef* TableDef::field(std::string_view fieldName) const {
    // The first match wins, and the pointer is good only until the vector changes.
    for (const auto& f : fields)
        if (sameName(f.name, fieldName)) return &f;
    return nullptr;
}

const IndexTag* TableDef::tag(std::string_view tagName) const {
    for (const auto& t : tags)
        if (sameName(t.name, tagName)) return &t;
    return nullptr;
}

const SearchTag* TableDef::searchTag(std::string_view tagName) const {
    for (const auto& t : searchTags)
        if (sameName(t.name, tagName)) return &t;
    return nullptr;
}

bool validName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    // The first character must be a letter, so "_recno" is refused while "a_1" passes.
    if (!letter(name[0])) return false;
    for (char c : name)
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
    return true;
}

}  // namespace kalvera::tables
