// BRASKETT: the table's definition for the engine.
#pragma once

#include "engine/table_def.h"

namespace tables::braskett {

const engine::TableDef& definition();

}  // namespace tables::braskett
