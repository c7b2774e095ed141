#pragma once
#include <nlohmann/json.hpp>
#include <string_view>

namespace hotel {

// Parses JSON text into `out` straight from the buffer: the same values, number kinds and
// accepted texts as nlohmann's strict parser (a leading byte-order mark skipped, a NUL
// byte after the value ends the text), without its per-character token buffer. Arrays
// and objects nesting deeper than `maxDepth` fail with *tooDeep set. On failure `out` is
// a discarded value.
bool ParseJsonText(std::string_view text, nlohmann::json& out, int maxDepth, bool* tooDeep);

}  // namespace hotel
