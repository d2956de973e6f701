/*
 * Writes each input to a file and loads it as matrices, aborting so libFuzzer keeps the input. The
 * cell check runs after failed loads too, so a failure must leave no cell above 1.
 */
#include "consoledesktop.h"
#include "formats/matrixfile.h"
#include "fuzzinput.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzInputFile input(data, size);
    ScreeningModel model;
    ConsoleDesktop desktop;
    MatrixFileProblem problem;
    const bool loaded = LoadMatrices(model, desktop, input.path(), &problem);
    // One message exactly when the load failed, and only 0 or 1 in the cells.
    if (desktop.messages().size() != (loaded ? 0 : 1))
        std::abort();
    for (Matrix m : kAllMatrices) {
        const RelationMatrix &matrix = model.baseMatrices()[m];
        for (int i = 0; i < matrix.size(); ++i) {
            if (matrix.data()[i] > 1)
                std::abort();
        }
    }
    return 0;
}
