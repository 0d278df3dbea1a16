// A member's links in the project file: the object under the key `links`,
// read by the table of link values (project/links.h) with every value checked
// and its place named, and written back so that reading gives the same links.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "project/links.h"

namespace vek {

// The links at `where` ("members[2].links"); throws json_reading::Refused
// naming the place of a value refused ("members[2].links.spacing"), and for a
// number its line and column. The rules that tie values together are
// linkFault's, checked once the member is read.
Links readLinks(const nlohmann::ordered_json& j, const std::string& where);
nlohmann::ordered_json linksJson(const Links& links);

}  // namespace vek
