// PLOMBAR: the table's definition for the engine.
#pragma once

#include "engine/table_def.h"

namespace tables::plombar {

const engine::TableDef& definition();

}  // namespace tables::plombar
