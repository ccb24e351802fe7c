#include "engine/table_def.h"

namespace engine {

TableDef second_series_table(const char* name, const char* title) {
    TableDef d;
    d.name = name;
    d.title = title;
    d.series = Series::Second;
    return d;
}

TableDef first_series_table(const char* name, const char* title) {
    TableDef d;
    d.name = name;
    d.title = title;
    d.series = Series::First;
    d.strip_first_row_colour = 0x23;
    d.strip_colour = 0x00;
    d.start_prompt_offset = 0xC800;  // row 160 of the view
    d.start_prompt_effect = 6;
    d.start_prompt_colour = 0xFF;
    d.quit_prompt_offset = 0xC800;
    return d;
}

}  // namespace engine
