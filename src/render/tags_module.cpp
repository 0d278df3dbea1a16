// The bar tags' module: libzint is loaded with it.
#include "modules/module.h"
#include "render/bar_tags.h"

namespace {

const vek::render::TagsModule kTags{&vek::render::barTagsPdf};

}  // namespace

VEK_MODULE_ENTRY("vek-tags", kTags)
