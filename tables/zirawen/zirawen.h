// ZIRAWEN: the table's definition for the engine.
#pragma once

#include "engine/table_def.h"

namespace tables::zirawen {

const engine::TableDef& definition();

}  // namespace tables::zirawen
