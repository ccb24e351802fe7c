// The entry of a table program: the engine with the table named by RZ_TABLE_NAME.
#include "engine/program.h"

namespace tables::RZ_TABLE_NAME {
const engine::TableDef& definition();
}

int main(int argc, char** argv) {
    engine::TableProgram program(tables::RZ_TABLE_NAME::definition());
    return host::run_program(argc, argv, program);
}
