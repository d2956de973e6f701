#include "consoledesktop.h"
#include "formats/parameterfile.h"
#include "fuzzinput.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzInputFile input(data, size);
    ScreeningModel model;
    ConsoleDesktop desktop;
    const bool loaded = LoadParameters(model, desktop, input.path());
    // The loader never fails on content, only on opening; and it never fills
    // more than a catalogue holds.
    if (!loaded || !desktop.messages().isEmpty())
        std::abort();
    for (Catalogue c : kAllCatalogues) {
        if (static_cast<int>(model.names(c).size()) != capacity(c))
            std::abort();
        for (const QString &name : model.names(c)) {
            if (name.size() >= kParameterLineBuffer)
                std::abort();
        }
    }
    return 0;
}
