// A member's links in the project file: the object under the key `links`,
// read with every value checked and its place named, and written back so that
// reading gives the same links.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "project/links.h"

namespace vek {

struct LinksRead {
    std::optional<Links> links;
    LinkFault fault;  // `where` is the whole path: "members[2].links.spacing"
};

LinksRead readLinks(const nlohmann::ordered_json& j, const std::string& where);
nlohmann::ordered_json linksJson(const Links& links);

}  // namespace vek
