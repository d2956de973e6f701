// Reading the welcome picture: any file gives a picture or none, never a
// crash, and a picture is never empty.

#include "fuzzinput.h"
#include "logobitmap.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzInputFile input(data, size);
    const QImage picture = ReadLogoBitmap(input.path());
    if (!picture.isNull() && (picture.width() <= 0 || picture.height() <= 0))
        std::abort();
    return 0;
}
