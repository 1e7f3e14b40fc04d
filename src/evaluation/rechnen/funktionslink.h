#pragma once
// The encyclopedia article of a calculator function, from the function help table pv_sens of the data
// folder.

#include <memory>
#include <optional>
#include <string>

#include "platform/result.h"

namespace kalvera {

struct rechenkontext;
namespace tables {
class Database;
}

// The address of the article on the function whose name (calculator-font codes, with or without its "(")
// the text begins with, in the context's display language: German titles for "deu", English ones for every
// other language. None when the name is no function or the function has no article.
Result<std::optional<std::string>> geturl_fu(const rechenkontext& k,
                                             const std::shared_ptr<tables::Database>& db,
                                             const std::string& name);

}  // namespace kalvera
