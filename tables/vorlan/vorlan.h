// VORLAN: the table's definition for the engine.
#pragma once

#include "engine/table_def.h"

namespace tables::vorlan {

const engine::TableDef& definition();

}  // namespace tables::vorlan
